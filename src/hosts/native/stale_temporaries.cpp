#include "hosts/native/stale_temporaries.h"

#include "hosts/native/path_target.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace tarnwick {

namespace {

std::string temporaryPrefix(const std::string& path) {
    const std::string folder = folderOf(path);
    return (folder == "/" ? "" : folder) + "/." + nameOf(path) + ".tmp-";
}

// Whether name is one of temporaryName's for the name starting it
// (prefix, ".NAME.tmp-"), made by a process that has ended: a writer
// still running may be about to rename its file.
bool isStaleTemporary(const char* name, size_t prefixLength) {
    char* end = nullptr;
    const long pid = std::strtol(name + prefixLength, &end, 10);
    if (end == name + prefixLength || *end != '-' || pid <= 0) return false;
    const char* counter = end + 1;
    if (*counter == '\0' || counter[std::strspn(counter, "0123456789")] != '\0') return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// What a folder held of stale temporary files when this process first
// wrote in it. Every file a killed writer left is there by then; one that
// a writer dying later leaves is cleared by the next run.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::string> stale;
};

void readListing(const std::string& folder, FolderListing& listing) {
    DIR* entries = opendir(folder.c_str());
    if (!entries) return;
    while (const dirent* entry = readdir(entries)) {
        // The last ".tmp-" ends the prefix: the target's own name may hold one.
        const std::string_view name = entry->d_name;
        const size_t tmp = name.rfind(".tmp-");
        if (name[0] == '.' && tmp != std::string_view::npos && isStaleTemporary(name.data(), tmp + 5)) {
            listing.stale.emplace_back(name);
        }
    }
    closedir(entries);
}

}  // namespace

std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return temporaryPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// The folder is read once, at its first write: reading it at every write
// would make a dump of thousands of frames slow in the square of their
// number.
void clearStaleTemporaries(const std::string& target) {
    static std::mutex guard;
    static std::map<std::string, FolderListing> listings;
    const std::lock_guard<std::mutex> lock(guard);
    const std::string folder = folderOf(target);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return;
    FolderListing& listing = listings[folder];
    // A folder made again under the same name is another folder.
    if (listing.device != status.st_dev || listing.inode != status.st_ino) {
        listing = FolderListing{status.st_dev, status.st_ino, {}};
        readListing(folder, listing);
    }
    // Appended piece by piece: GCC 12 at -O3 takes "." + name for a
    // possible overlap (-Wrestrict), a known false alarm.
    std::string prefix = ".";
    prefix += nameOf(target);
    prefix += ".tmp-";
    for (auto name = listing.stale.begin(); name != listing.stale.end();) {
        if (name->compare(0, prefix.size(), prefix) == 0 && isStaleTemporary(name->c_str(), prefix.size())) {
            ::unlink((folder + "/" + *name).c_str());
            name = listing.stale.erase(name);
        } else {
            ++name;
        }
    }
}

}  // namespace tarnwick
