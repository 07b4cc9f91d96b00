#pragma once
// Whole-file reads and writes that report failure instead of leaving it unnoticed. Only
// regular files are ever read or written: a FIFO waits forever for its other end and a device
// such as /dev/zero never ends.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace arkelon {

// Why a file operation failed: an errno value, or this one for a path that exists but is no
// regular file (a folder, a FIFO, a device, a socket).
inline constexpr int kNotRegularFile = -1;

// Whether anything at all, a dangling link included, is at `path`.
inline bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// An open file descriptor, closed with its owner.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; 0, or errno of a write that failed late.
    int close();
    // Hands the descriptor to a new owner.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// A regular file opened for reading, with what fstat said of it; no descriptor and the
// reason when it cannot be opened or is no regular file.
struct FileForReading {
    UniqueFd fd;
    struct stat info {};
    int error = 0;
};

// Opens without waiting on a FIFO or a device, refuses anything but a regular file and only
// then reads blocking as usual.
FileForReading openForReading(const std::string& path);

// Writes every byte of a regular file in place, creating it or cutting it to nothing first;
// false on any failure.
bool writeFileBytes(const std::string& path, std::span<const unsigned char> bytes);

// The whole content of a regular file; no value when it cannot be read.
std::optional<std::string> readFileText(const std::string& path);

// Reads up to `size` bytes; the count read, or -1 with errno set.
int64_t readUpTo(int fd, unsigned char* into, size_t size);

}  // namespace arkelon
