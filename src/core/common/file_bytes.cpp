/*
 * Opens files only when they are regular files, checking the path before opening and the
 * descriptor after, and wraps descriptors in UniqueFd so each is closed once. openForReading stats
 * the path, refuses anything else, then opens through openRegular. writeFileBytes checks an
 * existing path the same way before creating or truncating. readFileText and readUpTo read in
 * loops that retry interrupted calls.
 */
#include "core/common/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace arkelon {

namespace {

// Refused before opening, too: opening some devices already does something.
int regularOrReason(const struct stat& info) {
    // A folder, FIFO, device or any other non-regular file maps to kNotRegularFile; zero means
    // acceptable.
    if (S_ISREG(info.st_mode)) return 0;
    return kNotRegularFile;
}

// Opens with O_NONBLOCK so that a FIFO or device swapped in after the check still cannot
// hold the open up, checks what was opened, then blocks as usual again.
UniqueFd openRegular(const std::string& path, int flags, struct stat& info, int& error) {
    // O_NOCTTY keeps a terminal device, if one is opened anyway, from becoming the controlling
    // terminal.
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        error = errno;
        return fd;
    }
    int status = 0;
    // If any of the three calls fails, its errno is kept and an empty UniqueFd is returned; the
    // local fd's destructor closes what was opened.
    if (::fstat(fd.get(), &info) != 0 || (status = ::fcntl(fd.get(), F_GETFL)) < 0 ||
        ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        error = errno;
        return {};
    }
    error = regularOrReason(info);
    // For a non-regular file the descriptor is dropped, which closes it, and error carries
    // kNotRegularFile.
    return error == 0 ? std::move(fd) : UniqueFd();
}

}  // namespace

UniqueFd::~UniqueFd() { close(); }

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Self-assignment is skipped, so the held descriptor is not closed and then taken back as if
    // open.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int UniqueFd::close() {
    if (fd_ < 0) return 0;
    // fd_ becomes -1 before close is called, so a failed close is never retried; its errno is
    // returned.
    const int closed = ::close(std::exchange(fd_, -1));
    return closed == 0 ? 0 : errno;
}

FileForReading openForReading(const std::string& path) {
    FileForReading file;
    // stat follows links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &file.info) != 0) {
        file.error = errno;
        return file;
    }
    file.error = regularOrReason(file.info);
    if (file.error == 0) file.fd = openRegular(path, O_RDONLY, file.info, file.error);
    return file;
}

bool writeFileBytes(const std::string& path, std::span<const unsigned char> bytes) {
    struct stat info {};
    // A missing file passes this check and is created below; an existing non-regular one is
    // refused without being opened.
    if (::stat(path.c_str(), &info) == 0 && regularOrReason(info) != 0) return false;
    int error = 0;
    UniqueFd fd = openRegular(path, O_WRONLY | O_CREAT, info, error);
    // Truncating after the checked open instead of with O_TRUNC means a file found not to be
    // regular is never emptied.
    if (!fd.valid() || ::ftruncate(fd.get(), 0) != 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure; returning early closes fd through its destructor.
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    // The close result is checked, so a write error reported only at close is not missed.
    return fd.close() == 0;
}

std::optional<std::string> readFileText(const std::string& path) {
    const FileForReading file = openForReading(path);
    if (!file.fd.valid()) return std::nullopt;
    std::string text;
    char chunk[8192];
    for (;;) {
        const ssize_t got = ::read(file.fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // Returning here closes the descriptor through the FileForReading's UniqueFd.
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    return text;
}

// Fills up to size bytes, stopping early only at end of file; returns the count read, which is
// below size only at end of file, or -1 on a read error even after partial data.
int64_t readUpTo(int fd, unsigned char* into, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

}  // namespace arkelon
