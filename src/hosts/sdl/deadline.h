#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tarnwick::sdl {

// Runs expired on a thread of its own if the deadline passes before
// disarm (or the destructor). A display that accepts the connection and
// then never answers blocks its opening inside Xlib, where nothing else
// can end the wait.
class Deadline {
public:
    Deadline(std::chrono::milliseconds after, std::function<void()> expired);
    ~Deadline() { disarm(); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    void disarm();

private:
    std::mutex mutex_;
    std::condition_variable disarmed_;
    bool armed_ = true;
    std::thread thread_;
};

}  // namespace tarnwick::sdl
