#include "hosts/sdl/window_memory.h"

#include <sys/stat.h>

#include <ostream>

#include "hosts/native/atomic_file.h"
#include "hosts/sdl/settings_lock.h"
#include "hosts/sdl/settings_path.h"
#include "hosts/sdl/window_keys.h"
#include "hosts/shared/printable_text.h"

namespace tarnwick::sdl {

WindowChanges windowChanges(const WindowPlacement& before, const WindowPlacement& after) {
    WindowChanges changes;
    if (before.width != after.width || before.height != after.height) changes.size = {after.width, after.height};
    // The place asked for is the frame's: the window manager puts its
    // frame's corner there, and the window inside it.
    if (before.x != after.x || before.y != after.y) {
        changes.place = {after.x - after.frameLeft, after.y - after.frameTop};
    }
    if (before.fullScreen != after.fullScreen) changes.fullScreen = after.fullScreen;
    if (before.scale != after.scale) changes.scale = after.scale;
    return changes;
}

namespace {

// The settings file with the changes in it, read whole inside the lock:
// false with why when it is not to be written. Empty when it holds them
// already (another window has just kept the same).
bool changedText(const std::string& path, const WindowChanges& changes, std::string& placed, std::string& why) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = printable(path) + " is not a regular file";
        return false;
    }
    std::string text, problem;
    if (!readSettingsBytes(path, MissingFile::Quiet, text, problem) && !problem.empty()) {
        why = printable(path) + " " + problem;
        return false;
    }
    const std::optional<std::string> edited = withWindowChanges(text, changes, why);
    if (!edited) {
        why = printable(path) + " " + printable(why);
        return false;
    }
    placed = *edited == text ? std::string() : *edited;
    return true;
}

}  // namespace

bool rememberWindow(const std::string& path, const WindowChanges& changes, std::ostream& errors) {
    if (changes.empty()) return true;
    std::string why, placed;
    SettingsLock lock;
    AtomicFile file;
    if (!makeSettingsFolders(path, why) || !lock.take(path, why) || !changedText(path, changes, placed, why)) {
        errors << "tarnwick: the window's size is not kept: " << why << '\n';
        return false;
    }
    if (placed.empty()) return true;
    if (file.open(path, why, AtomicFile::Sync::OnCommit, AtomicFile::privateMode)) {
        // A failed write is told by the commit, with its reason.
        file.write(placed.data(), placed.size());
        if (file.commit(AtomicFile::Placement::Replace, why)) return true;
    }
    errors << "tarnwick: the window's size is not kept: " << why << '\n';
    return false;
}

}  // namespace tarnwick::sdl
