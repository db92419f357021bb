#pragma once

#include <string>

namespace tarnwick::sdl {

// An advisory lock on the settings file, held while it is read, changed
// and written, so that two windows closing at once take turns: the lock
// file FILE.lock beside it, which stays there empty. A tarnwick that holds
// it too long (stopped, say) is waited for a few seconds, not for ever.
class SettingsLock {
public:
    // Takes the lock; false with the reason when it cannot be had.
    bool take(const std::string& settingsPath, std::string& why);
    ~SettingsLock();
    SettingsLock() = default;
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace tarnwick::sdl
