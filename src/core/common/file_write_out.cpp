#include "core/common/file_write_out.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A hidden name of its own beside the target, so that two writers never share it.
std::string temporaryPattern(const std::string& target) {
    const std::string folder(folderPart(target));
    const std::string name(fileNamePart(target));
    return folder + "." + name.substr(0, kMaxNameKept) + ".XXXXXX";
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

int writeBeside(const std::string& target, std::span<const unsigned char> bytes) {
    std::string partial = temporaryPattern(target);
    UniqueFd fd(::mkostemp(partial.data(), O_CLOEXEC));
    if (!fd.valid()) return errno;
    const RemovedOnSignal removed(partial);
    int error = writeAll(fd.get(), bytes);
    if (error == 0 && ::fchmod(fd.get(), normalFileMode()) != 0) error = errno;
    const int closed = fd.close();
    if (error == 0) error = closed;
    if (error == 0 && ::rename(partial.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(partial.c_str());
    return error;
}

}  // namespace

int writeFileOut(const std::string& target, std::span<const unsigned char> bytes, MissingFolders folders) {
    if (const int refused = replaceable(target)) return refused;
    const std::vector<std::string> made =
        folders == MissingFolders::Create ? makeFolders(std::string(folderPart(target))) : std::vector<std::string>{};
    const int error = writeBeside(target, bytes);
    if (error != 0) removeMadeFolders(made);
    return error;
}

}  // namespace arkelon
