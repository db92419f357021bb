/*
 * Turns the frames shown and the controls read into flight script lines. Joystick readings gather
 * in reading_, and each page shown closes the frame before it, which addFrame joins to the current
 * run or starts a new one with. Runs become text in a fixed buffer that is passed to the sink when
 * full. finish must be called at the end, or the last frame, the open run and the buffered text
 * are lost.
 */
#include "hosts/recording/flight_recorder.h"

#include <cinttypes>
#include <cstdio>

namespace tarnwick {

FlightRecorder::FlightRecorder(PageOutput* shows, RecordingSink& sink, std::string_view version, int framesPerSecond,
                               const WorldIdentity& world)
    : shows_(shows), sink_(sink) {
    char header[160];
    const int n = framesPerSecond > 0
                      ? std::snprintf(header, sizeof header, "# tarnwick %.*s, %d%.*s\n",
                                      static_cast<int>(version.size()), version.data(), framesPerSecond,
                                      static_cast<int>(recordedRateWords.size()), recordedRateWords.data())
                      : std::snprintf(header, sizeof header, "# tarnwick %.*s, unpaced\n",
                                      static_cast<int>(version.size()), version.data());
    // A header too long for its array is dropped whole: cut short, it would lose its line feed and
    // run into the next line.
    put(std::string_view(header, n > 0 && n < static_cast<int>(sizeof header) ? n : 0));
    if (!isBuiltIn(world)) put(worldLine(world));
}

void FlightRecorder::pageShown(const RasterDisplay& display) {
    if (shows_) shows_->pageShown(display);
    // Frame k is on view: frame k-1's controls have all been read.
    if (framesShown_ > 0) addFrame(reading_);
    ++framesShown_;
}

void FlightRecorder::refresh(const RasterDisplay& display) {
    if (shows_) shows_->refresh(display);
}

void FlightRecorder::axisRead(int16_t axis, int16_t reading) {
    // reading_ is not reset between frames, so a control not read in a frame keeps its last value.
    if (axis == 0) reading_.axis0 = static_cast<uint8_t>(reading);
    if (axis == 1) reading_.axis1 = static_cast<uint8_t>(reading);
}

void FlightRecorder::buttonRead(int16_t index, bool pressed) {
    if (index == 0) reading_.buttonA = pressed;
    if (index == 2) reading_.buttonC = pressed;
}

void FlightRecorder::addFrame(const FrameInput& input) {
    // A run ends at a change of input or at the largest COUNT the parser accepts. On the first
    // frame writeRun does nothing.
    if (runLength_ == 0 || !(input == runInput_) || runLength_ == maxScriptLineCount) {
        writeRun();
        runInput_ = input;
    }
    ++runLength_;
    ++framesRecorded_;
}

void FlightRecorder::writeRun() {
    if (runLength_ == 0) return;
    const char* buttons = runInput_.buttonA ? (runInput_.buttonC ? "AC" : "A") : (runInput_.buttonC ? "C" : "-");
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%" PRId64 " %d %d %s\n", runLength_, runInput_.axis0,
                                runInput_.axis1, buttons);
    put(std::string_view(line, n > 0 ? static_cast<size_t>(n) : 0));
    runLength_ = 0;
}

void FlightRecorder::put(std::string_view text) {
    // Text is copied in one piece, so each piece must fit the empty buffer of 4096 bytes.
    if (used_ + text.size() > buffer_.size()) flush();
    text.copy(buffer_.data() + used_, text.size());
    used_ += text.size();
}

void FlightRecorder::flush() {
    if (used_ == 0) return;
    // One refusal marks the recording as failed for good, though later chunks are still offered.
    if (!sink_.write(std::string_view(buffer_.data(), used_))) ok_ = false;
    used_ = 0;
}

bool FlightRecorder::finish() {
    if (finished_) return ok_;
    finished_ = true;
    // After 3 pages shown, pageShown has recorded 2 frames and this adds the third; with no page
    // shown nothing is added.
    if (framesShown_ > framesRecorded_) addFrame(reading_);
    writeRun();
    flush();
    return ok_;
}

}  // namespace tarnwick
