/*
 * Moves installed product files from a source folder to a target folder, by rename or, across file
 * systems, by copying and then deleting. moveProductFiles first checks every file and returns
 * before touching anything if any source is missing. It then makes the target folders and moves
 * the files in order. On the first failure it tries to move the finished files back and removes
 * the folders it made.
 */
#include "core/ops/install_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/common/file_bytes.h"
#include "core/common/make_folders.h"
#include "core/common/reason.h"

namespace arkelon {

namespace {

int copyAcross(const std::string& from, const std::string& to) {
    // O_NOFOLLOW makes open fail when the source is a link.
    const UniqueFd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EINVAL;
    // The copy goes to a sibling temporary that is renamed over `to`, so the target never holds a
    // partial copy.
    std::string temporary = to + ".XXXXXX";
    const UniqueFd out(::mkstemp(temporary.data()));
    if (out.get() < 0) return errno;
    int error = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        // An interrupted read is retried rather than taken as failure.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t wrote = ::write(out.get(), buffer + done, static_cast<size_t>(got - done));
            if (wrote < 0 && errno != EINTR) error = errno;
            if (wrote > 0) done += wrote;
        }
        if (error) break;
    }
    // Masking with 07777 keeps the permission, setuid and sticky bits, so a 0755 program stays
    // runnable.
    if (!error && ::fchmod(out.get(), info.st_mode & 07777) != 0) error = errno;
    if (!error && ::fsync(out.get()) != 0) error = errno;
    if (!error && ::rename(temporary.c_str(), to.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The source is removed only after the copy has been synced and renamed into place.
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

int moveFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    // EXDEV means the two paths lie on different file systems, where rename cannot work.
    if (errno != EXDEV) return errno;
    return copyAcross(from, to);
}

MoveOutcome moveProductFiles(const std::string& source, const std::string& target,
                             const std::vector<ProductFile>& files) {
    MoveOutcome outcome;
    std::vector<const ProductFile*> toMove;
    for (const ProductFile& file : files) {
        // A file marked keepExisting that the target already has counts as placed without being
        // moved.
        if (file.keepExisting && pathExists(target + file.name)) {
            outcome.placed.push_back(file.name);
            continue;
        }
        if (isRegularFile(source + file.name)) {
            toMove.push_back(&file);
            continue;
        }
        ++outcome.failures;
        outcome.sourceMissing = true;
        if (outcome.reason.empty()) outcome.reason = file.name + " is missing.";
    }
    if (outcome.failures) return outcome;

    const std::vector<std::string> made = makeFolders(target);
    if (::access(target.c_str(), W_OK | X_OK) != 0) {
        outcome.failures = static_cast<int>(toMove.size());
        outcome.reason = systemErrorText(errno);
        removeMadeFolders(made);
        return outcome;
    }
    std::vector<const ProductFile*> moved;
    for (const ProductFile* file : toMove) {
        if (const int error = moveFile(source + file->name, target + file->name); error != 0) {
            // Failures counts this file and those not yet tried: with 5 to move and a failure on
            // the third, 2 are moved and failures is 3.
            outcome.failures = static_cast<int>(toMove.size() - moved.size());
            outcome.reason = file->name + ": " + systemErrorText(error);
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                moveFile(target + (*it)->name, source + (*it)->name);
            removeMadeFolders(made);
            return outcome;
        }
        moved.push_back(file);
    }
    outcome.madeFolders = made;
    for (const ProductFile* file : moved) outcome.placed.push_back(file->name);
    return outcome;
}

}  // namespace arkelon
