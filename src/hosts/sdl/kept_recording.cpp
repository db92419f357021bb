#include "hosts/sdl/kept_recording.h"

namespace tarnwick::sdl {

void KeptRecording::start(PageOutput* shows, std::string_view version, int framesPerSecond,
                          const WorldIdentity& world) {
    std::lock_guard lock(mutex_);
    shows_ = shows;
    // The recorder shows nothing itself: the page goes to the display
    // outside the lock.
    recorder_.emplace(nullptr, sink_, version, framesPerSecond, world);
}

void KeptRecording::pageShown(const RasterDisplay& display) {
    if (shows_) shows_->pageShown(display);
    std::lock_guard lock(mutex_);
    if (recorder_ && !ended_) recorder_->pageShown(display);
}

void KeptRecording::refresh(const RasterDisplay& display) {
    if (shows_) shows_->refresh(display);
}

void KeptRecording::axisRead(int16_t axis, int16_t reading) {
    std::lock_guard lock(mutex_);
    if (recorder_ && !ended_) recorder_->axisRead(axis, reading);
}

void KeptRecording::buttonRead(int16_t index, bool pressed) {
    std::lock_guard lock(mutex_);
    if (recorder_ && !ended_) recorder_->buttonRead(index, pressed);
}

bool KeptRecording::keep(std::string& error) {
    std::lock_guard lock(mutex_);
    return keepHeld(error);
}

bool KeptRecording::keepWithin(std::chrono::milliseconds wait, std::string& error) {
    std::unique_lock lock(mutex_, wait);
    if (!lock.owns_lock()) {
        error = "the recording could not be finished: its file took no more of it";
        return false;
    }
    return keepHeld(error);
}

bool KeptRecording::keepHeld(std::string& error) {
    if (!recorder_ || ended_) return true;
    ended_ = true;
    // A chunk the file refused (a full disk, a closed pipe) makes the
    // commit fail with the reason, and the target keeps what it held.
    recorder_->finish();
    if (recorder_->framesRecorded() == 0) {
        file_.discard();
        return true;
    }
    return file_.commit(AtomicFile::Placement::Replace, error);
}

}  // namespace tarnwick::sdl
