#include "core/ops/vault_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/common/path_rules.h"

namespace arkelon {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failing close is seen; errno tells why.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool copyBytes(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!writeAll(to, buffer.data(), static_cast<size_t>(got))) return false;
    }
}

Outcome failed(int error) { return failedWith({"", systemErrorText(error)}); }

}  // namespace

Outcome copyVaultFile(const std::string& vaultPath, const std::string& folder, std::string& copied) {
    const std::string target = withTrailingSeparator(folder) + std::string(fileNamePart(vaultPath));
    copied = target;
    FileDescriptor source(::open(vaultPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0) return failed(errno);
    std::string partial = target + ".partial-XXXXXX";
    FileDescriptor out(::mkostemp(partial.data(), O_CLOEXEC));
    if (out.get() < 0) return failed(errno);
    const bool written = copyBytes(source.get(), out.get()) && ::fsync(out.get()) == 0;
    const int error = errno;
    if (!written || !out.close() || ::rename(partial.c_str(), target.c_str()) != 0) {
        const int why = written ? errno : error;
        ::unlink(partial.c_str());
        return failed(why);
    }
    // The rename itself reaches the disk with the folder.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return {};
}

}  // namespace arkelon
