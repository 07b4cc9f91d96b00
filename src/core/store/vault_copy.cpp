#include "core/store/vault_copy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/store/connection.h"
#include "core/store/statement.h"

namespace arkelon {

namespace {

constexpr sqlite3_int64 kPieceBytes = sqlite3_int64{1} << 20;

// The vault file opened beside the connection's own, through the bottom file layer: its bytes
// as they lie on disk, never deciphered. That layer shares the locks of every file it has open
// on the same inode and closes its descriptor only once the connection's lock is gone, which
// a plain close() would drop for the whole process.
class RawVaultFile {
public:
    explicit RawVaultFile(sqlite3_filename name) : vfs_(sqlite3_vfs_find("unix")) {
        if (!vfs_) return;
        file_ = static_cast<sqlite3_file*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(vfs_->szOsFile)));
        if (!file_) return;
        int flags = 0;
        opened_ = vfs_->xOpen(vfs_, name, file_, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) == SQLITE_OK;
    }
    ~RawVaultFile() {
        if (opened_) file_->pMethods->xClose(file_);
        sqlite3_free(file_);
    }
    RawVaultFile(const RawVaultFile&) = delete;
    RawVaultFile& operator=(const RawVaultFile&) = delete;

    bool opened() const { return opened_; }
    bool size(sqlite3_int64& bytes) const { return file_->pMethods->xFileSize(file_, &bytes) == SQLITE_OK; }
    bool read(void* into, int amount, sqlite3_int64 offset) const {
        return file_->pMethods->xRead(file_, into, amount, offset) == SQLITE_OK;
    }

private:
    sqlite3_vfs* vfs_;
    sqlite3_file* file_ = nullptr;
    bool opened_ = false;
};

int writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

// 0, or errno; EIO when the vault file could not be read.
int copyPieces(const RawVaultFile& from, int to) {
    sqlite3_int64 size = 0;
    if (!from.size(size)) return EIO;
    std::vector<unsigned char> piece(static_cast<size_t>(std::min(size, kPieceBytes)));
    for (sqlite3_int64 offset = 0; offset < size; offset += kPieceBytes) {
        const auto amount = static_cast<int>(std::min(kPieceBytes, size - offset));
        if (!from.read(piece.data(), amount, offset)) return EIO;
        if (const int error = writeAll(to, piece.data(), static_cast<size_t>(amount))) return error;
    }
    return 0;
}

// 0 once `target` holds every byte on disk, or errno with nothing of it left.
int writeCopy(const RawVaultFile& from, const std::string& target) {
    std::string partial = std::string(folderPart(target)) + "." + std::string(fileNamePart(target)) + ".XXXXXX";
    UniqueFd out(::mkostemp(partial.data(), O_CLOEXEC));
    if (!out.valid()) return errno;
    int error = copyPieces(from, out.get());
    if (error == 0 && ::fsync(out.get()) != 0) error = errno;
    const int closed = out.close();
    if (error == 0) error = closed;
    if (error == 0 && ::rename(partial.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(partial.c_str());
        return error;
    }
    // The rename itself reaches the disk with its folder.
    const std::string folder(folderPart(target));
    const UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
    return 0;
}

}  // namespace

VaultCopy copyVaultFileUnderReadLock(const Connection& connection, const std::string& target) {
    sqlite3* db = connection.get();
    const sqlite3_filename vaultFile = sqlite3_db_filename(db, "main");
    const std::string vaultPath = vaultFile ? vaultFile : "";
    const auto refused = [&vaultPath](const Statement& statement) {
        if (statement.busy()) return VaultCopy{failedWith(vaultInUseReason(vaultPath)), true};
        return VaultCopy{failedWith({"Unable to read " + std::string(fileNamePart(vaultPath)) + ".",
                                     statement.errorText()}),
                         false};
    };
    Statement begin(db, "BEGIN");
    if (!begin.execute()) return refused(begin);
    // The first read takes the shared lock, after rolling back what a crashed writer left in
    // its journal; from then on no other program can change the file until the transaction ends.
    VaultCopy copy;
    {
        Statement read(db, "select count() from sqlite_master");
        if (!read.nextRow(1)) copy = refused(read);
    }
    if (copy.outcome) {
        const RawVaultFile raw(vaultFile);
        const int error = raw.opened() ? writeCopy(raw, target) : EIO;
        if (error != 0) copy.outcome = failedWith({"Unable to copy " + vaultPath + ".", systemErrorText(error)});
    }
    executeIgnoringResult(db, "ROLLBACK");
    return copy;
}

}  // namespace arkelon
