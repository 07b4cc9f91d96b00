/*
 * Gives a conversion a temporary file beside the target vault and puts it in place with a rename.
 * The file is named after the target plus ".conversion-" and six random characters, and it is held
 * under an exclusive lock and removed on a signal. The destructor deletes it and its journal
 * unless commit has renamed it over the target. removeConversionLeftovers deletes such files, and
 * then their journals, when no running process still holds them locked.
 */
#include "vault/conversion_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "common/path_rules.h"
#include "common/removed_on_signal.h"

namespace arkelon {

namespace {

constexpr std::string_view kMark = ".conversion-";
constexpr size_t kRandomLength = 6;  // what mkostemp fills in
// SQLite keeps a rollback journal beside a database it writes, the temporary one included.
constexpr std::string_view kJournal = "-journal";

// Syncing the folder after the rename makes the new directory entry itself reach the disk.
void syncFolder(const std::string& path) {
    const std::string folder(folderPart(path));
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool isOurs(std::string_view name, std::string_view target) {
    if (endsWith(name, kJournal)) name.remove_suffix(kJournal.size());
    // For target "a.ddb" this accepts "a.ddb.conversion-Q7x2Lm" and its "-journal" file. The
    // length is checked first so that the substr calls below stay in range.
    if (name.size() != target.size() + kMark.size() + kRandomLength) return false;
    if (name.substr(0, target.size()) != target || name.substr(target.size(), kMark.size()) != kMark) return false;
    for (const char c : name.substr(target.size() + kMark.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Only a regular file of ours that no living run holds.
void removeIfAbandoned(int folder, const char* name) {
    // O_NOFOLLOW keeps a symlink from being followed, and O_NONBLOCK keeps a FIFO from blocking
    // the open.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // The lock succeeds only when no other open file holds it, and a live ConversionFile keeps its
    // lock until commit.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

}  // namespace

ConversionFile::ConversionFile(const std::string& target) : target_(target), path_(target) {
    path_ += kMark;
    path_.append(kRandomLength, 'X');
    // mkostemp creates the file for its owner alone.
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    // error_ keeps the cause, and the empty path_ tells the destructor there is nothing to unlink.
    if (fd_ < 0) {
        error_ = errno;
        path_.clear();
        return;
    }
    guard_ = std::make_unique<RemovedOnSignal>(path_);
    journalGuard_ = std::make_unique<RemovedOnSignal>(journal());
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

ConversionFile::~ConversionFile() {
    if (fd_ >= 0) ::close(fd_);
    // After commit path_ is empty, so the renamed target is not deleted.
    if (path_.empty()) return;
    ::unlink(path_.c_str());
    ::unlink(journal().c_str());
}

std::string ConversionFile::journal() const { return path_ + std::string(kJournal); }

bool ConversionFile::commit(mode_t mode) {
    // Mode and data reach the disk before the rename, so the target name appears with final
    // content. On failure the temporary file stays for the destructor to remove.
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0 || ::rename(path_.c_str(), target_.c_str()) != 0) return false;
    path_.clear();
    guard_.reset();
    journalGuard_.reset();
    ::close(fd_);
    fd_ = -1;
    syncFolder(target_);
    return true;
}

void removeConversionLeftovers(const std::string& vaultPath) {
    std::string plain(fileNamePart(vaultPath));
    // "vault.ddbs" becomes "vault.ddb", and secure is then "vault.ddbs". Names in both forms are
    // matched.
    if (endsWithNoCase(plain, "ddbs")) plain.pop_back();
    const std::string secure = plain + "s";
    const std::string folderName(folderPart(vaultPath));
    DIR* folder = ::opendir(folderName.empty() ? "." : folderName.c_str());
    if (!folder) return;
    std::vector<std::string> files;
    std::vector<std::string> journals;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        // Names are gathered first and removed after the listing is done, so nothing is unlinked
        // while readdir walks the folder.
        if (isOurs(name, plain) || isOurs(name, secure)) (endsWith(name, kJournal) ? journals : files).push_back(name);
    }
    const int fd = ::dirfd(folder);
    for (const std::string& name : files) removeIfAbandoned(fd, name.c_str());
    // A journal goes with its file: only once that is gone.
    for (const std::string& name : journals) {
        const std::string file = name.substr(0, name.size() - kJournal.size());
        struct stat info {};
        // A journal is removed only when its own file no longer exists.
        if (::fstatat(fd, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) removeIfAbandoned(fd, name.c_str());
    }
    ::closedir(folder);
}

}  // namespace arkelon
