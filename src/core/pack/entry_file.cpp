/*
 * Creates one output file below a target folder by walking the relative path one folder at a time
 * with openat. Each folder is made first when it is missing, then opened with O_NOFOLLOW and
 * O_DIRECTORY, so a link on the way ends the walk. The file itself is created with O_EXCL after
 * any existing name is removed. write keeps a running CRC and a byte count, and finish sets the
 * mode and times and closes the file. The destructor removes a file that was created but never
 * finished.
 */
#include "core/pack/entry_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "core/pack/checksum.h"
#include "core/pack/packing.h"

namespace arkelon {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens (making when missing) each folder of `relative` below `top`; returns the innermost.
UniqueFd openFolders(const std::string& top, const std::string& relative, std::string& name,
                     std::vector<std::string>& madeFolders) {
    // When `top` cannot be opened the loop never runs, `name` is still set, and the caller gets an
    // invalid descriptor.
    UniqueFd at(::open(top.c_str(), kFolderFlags));
    std::string path = top;
    size_t start = 0;
    // For "a/b/c.txt" the loop visits "a" and then "b", leaving start at 4 and the name "c.txt".
    for (size_t slash = relative.find('/'); at.valid() && slash != std::string::npos;
         start = slash + 1, slash = relative.find('/', start)) {
        const std::string part = relative.substr(start, slash - start);
        path += part + "/";
        // Only folders this call creates are recorded, each with a trailing slash; a folder that
        // already exists makes mkdirat fail and is simply opened.
        if (::mkdirat(at.get(), part.c_str(), 0700) == 0)
            madeFolders.push_back(path);
        // A failed open leaves `at` invalid, which ends the loop and makes opened() false.
        UniqueFd next(::openat(at.get(), part.c_str(), kFolderFlags));
        at = std::move(next);
    }
    name = relative.substr(start);
    return at;
}

}  // namespace

EntryFile::EntryFile(const std::string& folder, const std::string& relative, std::vector<std::string>& madeFolders)
    : path_(folder + relative) {
    folder_ = openFolders(folder, relative, name_, madeFolders);
    if (!folder_.valid()) return;
    // A link or a file left there is replaced, never written through.
    if (::unlinkat(folder_.get(), name_.c_str(), 0) != 0 && errno != ENOENT) return;
    file_ = UniqueFd(::openat(folder_.get(), name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600));
    // Set only when this object made the file, so the destructor never removes a file it did not
    // create.
    created_ = file_.valid();
}

EntryFile::~EntryFile() {
    // Nothing is removed once finish succeeded, or when the folder was never opened.
    if (finished_ || !folder_.valid()) return;
    file_.close();
    if (created_) ::unlinkat(folder_.get(), name_.c_str(), 0);
}

bool EntryFile::write(const void* bytes, size_t length) {
    // The limit counts bytes already written: with 999,999,000 written, a 2,000-byte write is
    // refused whole and nothing of it is written.
    if (!file_.valid() || written_ + length > static_cast<uint64_t>(kMaxItemBytes)) return false;
    const auto* data = static_cast<const unsigned char*>(bytes);
    crc_ = crc32Continued(crc_, std::span(data, length));
    written_ += length;
    // Short writes continue from where they stopped; a write of 0 bytes counts as a failure so the
    // loop cannot spin forever.
    while (length > 0) {
        const ssize_t done = ::write(file_.get(), data, length);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        length -= static_cast<size_t>(done);
    }
    return true;
}

bool EntryFile::finish(time_t modified) {
    if (!file_.valid()) return false;
    // The access time and the modification time are both set to `modified`, with 0 nanoseconds.
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    ::fchmod(file_.get(), 0644);
    if (::futimens(file_.get(), times) != 0 || file_.close() != 0) return false;
    // A failed futimens or close leaves finished_ false, so the destructor removes the file.
    finished_ = true;
    return true;
}

}  // namespace arkelon
