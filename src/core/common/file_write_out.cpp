#include "core/common/file_write_out.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "core/common/file_bytes.h"
#include "core/common/make_folders.h"
#include "core/common/path_rules.h"
#include "core/common/removed_on_signal.h"

namespace arkelon {

// Read from /proc, since umask() can only be read by changing it under the other threads.
mode_t normalFileMode() {
    static const mode_t mode = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("Umask:"))
                return static_cast<mode_t>(0666 & ~std::strtoul(line.c_str() + 6, nullptr, 8));
        return static_cast<mode_t>(0644);
    }();
    return mode;
}

namespace {

// Room for the temporary name's dot and suffix within the 255 bytes a name may have.
constexpr size_t kMaxNameKept = 200;

constexpr size_t kRandomLength = 6;

// The hidden name, before its random part, that writes to a target named `name` give their
// temporary files.
std::string temporaryStem(std::string_view name) { return "." + std::string(name.substr(0, kMaxNameKept)) + "."; }

// A hidden name of its own beside the target, so that two writers never share it.
std::string temporaryPattern(const std::string& target) {
    return std::string(folderPart(target)) + temporaryStem(fileNamePart(target)) + std::string(kRandomLength, 'X');
}

bool isRandomPart(std::string_view text) {
    return text.size() == kRandomLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

// Whether `name` may be the temporary file of some write: any target will do.
bool mayBeTemporary(std::string_view name) {
    return name.size() > kRandomLength + 2 && name.front() == '.' && name[name.size() - kRandomLength - 1] == '.' &&
           isRandomPart(name.substr(name.size() - kRandomLength));
}

bool isTemporaryOf(std::string_view candidate, std::string_view targetName) {
    const std::string stem = temporaryStem(targetName);
    return candidate.size() == stem.size() + kRandomLength && candidate.starts_with(stem) &&
           isRandomPart(candidate.substr(stem.size()));
}

void removeIfStale(const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid() || (opened.st_mode & 07777) != 0600)
        return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
    // Still the file looked at, not one put in its place since.
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0 && there.st_ino == opened.st_ino && there.st_dev == opened.st_dev)
        ::unlink(path.c_str());
}

std::vector<std::string> possibleTemporaries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing))
        if (mayBeTemporary(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

// What may be replaced: nothing, a regular file, or a link (replaced itself, never followed).
int replaceable(const std::string& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return S_ISREG(info.st_mode) || S_ISLNK(info.st_mode) ? 0 : kNotRegularFile;
}

int writeAll(int fd, std::span<const unsigned char> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return EIO;
        done += static_cast<size_t>(put);
    }
    return 0;
}

// Whether `fd` still is the file named `path`.
bool stillNamed(int fd, const std::string& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
           opened.st_dev == named.st_dev;
}

// A new temporary file beside the target, locked: a later write to the target tells it from a
// leftover by that lock. One taken for a leftover in the moment before it was locked is made
// again.
UniqueFd lockedTemporary(const std::string& target, std::string& partial) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        partial = temporaryPattern(target);
        UniqueFd fd(::mkostemp(partial.data(), O_CLOEXEC));
        if (!fd.valid()) return fd;
        if (::flock(fd.get(), LOCK_EX) != 0) {
            ::unlink(partial.c_str());
            continue;
        }
        if (stillNamed(fd.get(), partial)) return fd;
    }
    errno = EAGAIN;
    return UniqueFd();
}

int writeBeside(const std::string& target, std::span<const unsigned char> bytes, FileAccess access) {
    std::string partial;
    UniqueFd fd = lockedTemporary(target, partial);
    if (!fd.valid()) return errno;
    const RemovedOnSignal guard(partial);
    int error = writeAll(fd.get(), bytes);
    if (error == 0 && access == FileAccess::Normal && ::fchmod(fd.get(), normalFileMode()) != 0) error = errno;
    // Keeps the lock until the file has its place; the close still reports a write that failed late.
    const UniqueFd held(::dup(fd.get()));
    const int closed = fd.close();
    if (error == 0) error = closed;
    if (error == 0 && ::rename(partial.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(partial.c_str());
    return error;
}

}  // namespace

int writeFileOut(const std::string& target, std::span<const unsigned char> bytes, MissingFolders folders,
                 FileAccess access) {
    if (const int refused = replaceable(target)) return refused;
    const std::vector<std::string> made =
        folders == MissingFolders::Create ? makeFolders(std::string(folderPart(target))) : std::vector<std::string>{};
    const int error = writeBeside(target, bytes, access);
    if (error != 0) removeMadeFolders(made);
    return error;
}

void StaleTemporaries::removeFor(const std::string& target) {
    const std::string_view folder = folderPart(target);
    const std::string_view name = fileNamePart(target);
    std::lock_guard lock(mutex_);
    auto found = candidates_.find(folder);
    if (found == candidates_.end())
        found = candidates_.emplace(std::string(folder), possibleTemporaries(std::string(folder))).first;
    std::vector<std::string>& names = found->second;
    std::erase_if(names, [&](const std::string& candidate) {
        if (!isTemporaryOf(candidate, name)) return false;
        removeIfStale(found->first + candidate);
        return true;
    });
}

}  // namespace arkelon
