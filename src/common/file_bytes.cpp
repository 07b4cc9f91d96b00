/*
 * Writes or reads a whole file through raw descriptors, retrying calls that a signal interrupted.
 */
#include "common/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace arkelon {

bool writeFileBytes(const std::string& path, std::span<const unsigned char> bytes) {
    // Mode 0666 is reduced by the process umask; O_TRUNC empties an existing file before anything
    // is written.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size() && ok) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure, so the loop cannot spin without progress.
        ok = put > 0;
        if (ok) done += static_cast<size_t>(put);
    }
    // The descriptor is closed even after a failed write, and the close result counts too.
    return ::close(fd) == 0 && ok;
}

std::optional<std::string> readFileText(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char chunk[8192];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // The descriptor is closed before giving up, so none is left open.
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

}  // namespace arkelon
