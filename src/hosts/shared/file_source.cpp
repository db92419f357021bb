/*
 * Reads a file through stdio, keeping the first error, which stops all later reads, and showing
 * each chunk to the observer.
 */
#include "hosts/shared/file_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

namespace tarnwick {

FileSource::~FileSource() {
    if (file_) std::fclose(file_);
}

bool FileSource::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error_ = errno;
        return false;
    }
    struct stat info {};
    // fopen can succeed on a folder in read mode, so the type is checked here.
    if (::fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
        error_ = EISDIR;
        return false;
    }
    return true;
}

size_t FileSource::read(char* buffer, size_t size) {
    if (!file_ || error_ != 0) return 0;
    const size_t n = std::fread(buffer, 1, size, file_);
    // At the end of the file error_ stays 0, which tells it from a failed read.
    if (n == 0 && std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
    if (n != 0 && observer_) observer_->bytesRead(std::string_view(buffer, n));
    return n;
}

}  // namespace tarnwick
