/*
 * Encodes a flight's pages, scaled up by a whole number, as a lossless VP9 video in a WebM,
 * written to a file or to the standard output. open comes first, add once for each frame in order,
 * and finish once at the end. add draws into one image that all frames share and encodes it, and
 * drain hands the packets that are ready to the WebmFile. No video bytes go out before finish. An
 * encoding error drops the encoder, and add and finish report a failure when they find none.
 */
#include "replay/flight_video.h"

#if TARNWICK_REPLAY_VIDEO

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>

#include "hosts/shared/page_colours.h"
#include "hosts/shared/printable_text.h"
#include "replay/webm_file.h"
#include "version.h"

namespace tarnwick::replay {

namespace {

// A key frame at least this often, so that a player can seek (more often
// costs size, since a lossless key frame is large), and so that each WebM
// cluster, which starts at a key frame, stays within its 32 s reach.
constexpr int keySeconds = 5;

}  // namespace

// The flags record how far open got, so that the destructor releases only what was really set up.
struct FlightVideo::Encoder {
    vpx_codec_ctx_t codec{};
    bool started = false;
    vpx_image_t image{};
    bool imageMade = false;
    std::unique_ptr<WebmFile> webm;

    ~Encoder() {
        if (started) vpx_codec_destroy(&codec);
        if (imageMade) vpx_img_free(&image);
    }
};

FlightVideo::FlightVideo(int scale, int framesPerSecond) : scale_(scale), framesPerSecond_(framesPerSecond) {}

FlightVideo::~FlightVideo() = default;

// Always returns false, so that a caller can return its result directly. Without a started encoder
// there is no codec state to ask, and the reason is "cannot start".
bool FlightVideo::encoderFailed(std::string& error) {
    const char* detail = encoder_ && encoder_->started ? vpx_codec_error_detail(&encoder_->codec) : nullptr;
    const char* reason = encoder_ && encoder_->started ? vpx_codec_error(&encoder_->codec) : "cannot start";
    error = "cannot encode " + printable(path_) + ": " + printable(reason ? reason : "unknown error") +
            (detail ? " (" + printable(detail) + ")" : "");
    // The detail text can lie in the codec's own memory, so the encoder goes only once error has
    // been built from it.
    encoder_.reset();
    file_.discard();
    return false;
}

bool FlightVideo::open(const std::string& path, std::FILE* out, std::string& error) {
    // From here on path_ only names the output in messages; finish chooses the destination by
    // out_.
    path_ = path == "-" ? "the standard output" : path;
    if (path == "-") {
        out_ = out;
    } else if (!file_.open(path, error)) {
        return false;
    }
    const int width = pageWidth * scale_;
    const int height = pageHeight * scale_;
    encoder_ = std::make_unique<Encoder>();
    vpx_codec_enc_cfg_t config{};
    if (vpx_codec_enc_config_default(vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK) return encoderFailed(error);
    config.g_w = static_cast<unsigned>(width);
    config.g_h = static_cast<unsigned>(height);
    // One tick is one frame, so a frame's index is its timestamp: at 60 frames a second, frame 120
    // starts at 2 s.
    config.g_timebase = {1, framesPerSecond_};
    config.g_profile = 1;  // 4:4:4
    // hardware_concurrency gives 0 when it cannot tell, which becomes 1 thread; 16 become 8.
    config.g_threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    config.kf_mode = VPX_KF_AUTO;
    config.kf_max_dist = static_cast<unsigned>(framesPerSecond_ * keySeconds);
    vpx_codec_ctx_t& codec = encoder_->codec;
    if (vpx_codec_enc_init(&codec, vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK) return encoderFailed(error);
    encoder_->started = true;
    // These controls need a codec already initialised. Tile columns are a power of two: 2 asks for
    // up to 4.
    if (vpx_codec_control(&codec, VP9E_SET_LOSSLESS, 1u) != VPX_CODEC_OK ||
        vpx_codec_control(&codec, VP9E_SET_COLOR_SPACE, static_cast<int>(VPX_CS_SRGB)) != VPX_CODEC_OK ||
        vpx_codec_control(&codec, VP9E_SET_COLOR_RANGE, static_cast<int>(VPX_CR_FULL_RANGE)) != VPX_CODEC_OK ||
        vpx_codec_control(&codec, VP8E_SET_CPUUSED, 4) != VPX_CODEC_OK ||
        vpx_codec_control(&codec, VP9E_SET_TILE_COLUMNS, 2) != VPX_CODEC_OK ||
        vpx_codec_control(&codec, VP9E_SET_ROW_MT, 1u) != VPX_CODEC_OK) {
        return encoderFailed(error);
    }
    if (!vpx_img_alloc(&encoder_->image, VPX_IMG_FMT_I444, static_cast<unsigned>(width), static_cast<unsigned>(height),
                       32)) {
        error = "cannot encode " + printable(path_) + ": " + std::strerror(ENOMEM);
        encoder_.reset();
        file_.discard();
        return false;
    }
    encoder_->imageMade = true;
    encoder_->image.cs = VPX_CS_SRGB;
    encoder_->image.range = VPX_CR_FULL_RANGE;
    encoder_->webm = std::make_unique<WebmFile>(
        WebmFile::Track{width, height, framesPerSecond_, std::string("tarnwick-replay ") + programVersion});
    return true;
}

bool FlightVideo::add(const Page& page, const Palette& palette, std::string& error) {
    if (!encoder_) return encoderFailed(error);
    const AttributeColours colours = attributeColours(palette);
    vpx_image_t& image = encoder_->image;
    // sRGB in VP9 puts green in the first plane, blue in the second and red
    // in the third. Each page row is drawn once, then copied down.
    uint8_t* const planes[3] = {image.planes[VPX_PLANE_Y], image.planes[VPX_PLANE_U], image.planes[VPX_PLANE_V]};
    const int strides[3] = {image.stride[VPX_PLANE_Y], image.stride[VPX_PLANE_U], image.stride[VPX_PLANE_V]};
    const int width = pageWidth * scale_;
    for (int y = 0; y < pageHeight; ++y) {
        uint8_t* rows[3];
        // A stride can exceed the picture's width because of alignment. At scale 3, page row 2
        // starts at image row 6, and rows 7 and 8 are copied from it.
        for (int p = 0; p < 3; ++p) rows[p] = planes[p] + static_cast<ptrdiff_t>(y) * scale_ * strides[p];
        for (int x = 0; x < pageWidth; ++x) {
            const uint32_t rgb = colours[page[pixelIndex(x, y)]];
            // A colour is 0xRRGGBB: 0xFF8000 gives green 0x80, blue 0 and red 0xFF, in the planes'
            // order.
            const uint8_t values[3] = {static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                                       static_cast<uint8_t>(rgb >> 16)};
            for (int p = 0; p < 3; ++p) std::fill_n(rows[p] + x * scale_, scale_, values[p]);
        }
        for (int p = 0; p < 3; ++p) {
            for (int copy = 1; copy < scale_; ++copy) std::memcpy(rows[p] + copy * strides[p], rows[p], width);
        }
    }
    if (vpx_codec_encode(&encoder_->codec, &image, frames_, 1, 0, VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK) {
        return encoderFailed(error);
    }
    ++frames_;
    // The packets stay valid only until the next call to the encoder, so they are collected after
    // each one.
    drain();
    return true;
}

// Moves the frames the encoder has finished into the WebM; how many came.
int FlightVideo::drain() {
    int frames = 0;
    vpx_codec_iter_t iterator = nullptr;
    while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&encoder_->codec, &iterator)) {
        // Other kinds of packet are not counted, so that finish stops once no more frames come.
        if (packet->kind != VPX_CODEC_CX_FRAME_PKT) continue;
        // A packet can come out several calls after its picture went in, so it is placed by its
        // own timestamp and not by frames_.
        encoder_->webm->addFrame(
            packet->data.frame.pts, (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0,
            std::string_view(static_cast<const char*>(packet->data.frame.buf), packet->data.frame.sz));
        ++frames;
    }
    return frames;
}

bool FlightVideo::finish(std::string& error) {
    if (!encoder_) return encoderFailed(error);
    // The encoder holds frames back to look ahead: no frame asks for
    // them, until none come.
    do {
        if (vpx_codec_encode(&encoder_->codec, nullptr, -1, 1, 0, VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK) {
            return encoderFailed(error);
        }
    } while (drain() > 0);
    const auto write = [this](std::string_view piece) {
        if (out_) return std::fwrite(piece.data(), 1, piece.size(), out_) == piece.size();
        return file_.write(piece.data(), piece.size());
    };
    const bool written = encoder_->webm->writeTo(frames_, write);
    encoder_.reset();
    if (out_) {
        // Buffered bytes may reach the disk or pipe only at the flush, so a write error can first
        // show here. The stream is left open for the caller.
        if (written && std::fflush(out_) == 0 && !std::ferror(out_)) return true;
        error = std::string("cannot write the standard output: ") + std::strerror(errno ? errno : EIO);
        return false;
    }
    return file_.commit(AtomicFile::Placement::Replace, error);  // a failed write is refused, with its reason
}

}  // namespace tarnwick::replay

#endif
