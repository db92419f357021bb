#include "hosts/sdl/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

namespace {

// Another tarnwick holds the lock for as long as one read and one write of
// a small file take; one that holds it longer is not coming back soon.
constexpr auto patience = std::chrono::seconds(5);
constexpr auto retry = std::chrono::milliseconds(20);

}  // namespace

bool SettingsLock::take(const std::string& settingsPath, std::string& why) {
    const std::string path = settingsPath + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        why = "cannot make the lock file " + printable(path) + " (" + std::strerror(errno) + ")";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            why = "the lock file " + printable(path) +
                  (errno == EWOULDBLOCK ? std::string(" is held by another tarnwick")
                                        : " cannot be locked (" + std::string(std::strerror(errno)) + ")");
            return false;
        }
        std::this_thread::sleep_for(retry);
    }
    return true;
}

SettingsLock::~SettingsLock() {
    // Closing the file lets the lock go.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tarnwick::sdl
