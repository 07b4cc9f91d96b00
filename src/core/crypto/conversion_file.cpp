/*
 * Creates a temporary file beside a target, named after the target plus a mark and six random
 * alphanumeric characters. On commit it is renamed over the target; otherwise the destructor
 * unlinks it and its journal. The constructor registers both names with RemovedOnSignal before the
 * open and holds an exclusive flock on the descriptor. commit drops those registrations only after
 * the rename succeeds. removeConversionLeftovers scans the vault's folder for such names under
 * both the plain and the secure name. It removes each file whose lock it can take, then a journal
 * only once its file is gone.
 */
#include "core/crypto/conversion_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "core/common/path_rules.h"
#include "core/common/removed_on_signal.h"

namespace arkelon {

namespace {

constexpr std::string_view kMark = ".conversion-";
// Length of the random tail; isOurs accepts exactly this many alphanumeric characters after the
// mark.
constexpr size_t kRandomLength = 6;
// SQLite keeps a rollback journal beside a database it writes, the temporary one included.
constexpr std::string_view kJournal = "-journal";

// Flushes the folder's entries so a rename into it persists; a path without a folder part uses the
// current directory, and failures are ignored because the rename has already happened.
void syncFolder(const std::string& path) {
    const std::string folder(folderPart(path));
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Matches target, mark and six alphanumerics, with or without the journal suffix. With target
// "a.ddb" the length must be 5 + 12 + 6 = 23, so "a.ddb.conversion-Xy3k9Q" and
// "a.ddb.conversion-Xy3k9Q-journal" match, while a five-character tail fails the length check.
bool isOurs(std::string_view name, std::string_view target) {
    if (endsWith(name, kJournal)) name.remove_suffix(kJournal.size());
    if (name.size() != target.size() + kMark.size() + kRandomLength) return false;
    if (name.substr(0, target.size()) != target || name.substr(target.size(), kMark.size()) != kMark) return false;
    for (const char c : name.substr(target.size() + kMark.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string randomName() {
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandomLength] = {};
    // Without randomness every attempt meets the same name and creation fails with EEXIST.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return std::string(kRandomLength, 'A');
    std::string name;
    // Each random byte picks one of the 62 letters by remainder, so every name passes isOurs.
    for (const unsigned char byte : bytes) name.push_back(kLetters[byte % kLetters.size()]);
    return name;
}

// Only a regular file of ours that no living run holds.
void removeIfAbandoned(int folder, const char* name) {
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a FIFO under a matching name from
    // blocking the open.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // Removes only a regular file owned by the effective user whose exclusive lock is free; a
    // living run holds that lock, so LOCK_NB fails and its file stays. Closing fd releases a lock
    // taken here.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

}  // namespace

// The name is registered for removal before the file exists, so no signal finds it unlisted.
ConversionFile::ConversionFile(const std::string& target) : target_(target) {
    constexpr int kAttempts = 100;
    // Retries only on EEXIST, a name collision, up to 100 times; any other error stops at once and
    // stays in error_. Each attempt replaces both guards, dropping the registration of the
    // previous name.
    for (int attempt = 0; attempt < kAttempts && fd_ < 0; ++attempt) {
        path_ = target + std::string(kMark) + randomName();
        guard_ = std::make_unique<RemovedOnSignal>(path_);
        journalGuard_ = std::make_unique<RemovedOnSignal>(journal());
        // O_EXCL makes the open fail rather than reuse an existing file, and mode 0600 limits the
        // file to its owner.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        error_ = fd_ < 0 ? errno : 0;
        if (fd_ < 0 && error_ != EEXIST) break;
    }
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_EX | LOCK_NB);
        return;
    }
    // With path_ emptied the destructor unlinks nothing, so a file another process created under a
    // tried name is left alone.
    guard_.reset();
    journalGuard_.reset();
    path_.clear();
}

ConversionFile::~ConversionFile() {
    if (fd_ >= 0) ::close(fd_);
    // Empty path_ means creation failed or commit already renamed the file.
    if (path_.empty()) return;
    ::unlink(path_.c_str());
    ::unlink(journal().c_str());
}

std::string ConversionFile::journal() const { return path_ + std::string(kJournal); }

bool ConversionFile::commit(mode_t mode) {
    // Mode and data reach the disk before the rename, so the target is either the old file or the
    // complete new one; on failure path_ stays set and the destructor removes the temporary file.
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0 || ::rename(path_.c_str(), target_.c_str()) != 0) return false;
    // Cleared first because the name now belongs to the target, which the destructor must not
    // unlink.
    path_.clear();
    guard_.reset();
    journalGuard_.reset();
    ::close(fd_);
    fd_ = -1;
    syncFolder(target_);
    return true;
}

// Folds the vault name to its plain form: "v.ddbs" becomes "v.ddb" and secure is "v.ddbs"; a name
// not ending in ddbs is kept as the plain one.
void removeConversionLeftovers(const std::string& vaultPath) {
    std::string plain(fileNamePart(vaultPath));
    if (endsWithNoCase(plain, "ddbs")) plain.pop_back();
    const std::string secure = plain + "s";
    const std::string folderName(folderPart(vaultPath));
    DIR* folder = ::opendir(folderName.empty() ? "." : folderName.c_str());
    if (!folder) return;
    std::vector<std::string> files;
    std::vector<std::string> journals;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (isOurs(name, plain) || isOurs(name, secure)) (endsWith(name, kJournal) ? journals : files).push_back(name);
    }
    const int fd = ::dirfd(folder);
    // Files go first so that the journal pass below can test whether each journal's file is gone.
    for (const std::string& name : files) removeIfAbandoned(fd, name.c_str());
    // A journal goes with its file: only once that is gone.
    for (const std::string& name : journals) {
        const std::string file = name.substr(0, name.size() - kJournal.size());
        struct stat info {};
        // fstatat failing means the journal's file is gone, removed above or never there; a
        // journal whose file still exists stays with it.
        if (::fstatat(fd, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) removeIfAbandoned(fd, name.c_str());
    }
    ::closedir(folder);
}

}  // namespace arkelon
