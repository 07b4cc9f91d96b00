/*
 * Implements the SQLite file layer that enciphers vault files: cipherOpen picks a key for each
 * file and, when one is found, wraps the lower layer's file so that reads and writes pass through
 * a per-file Blowfish schedule, widened to 8-byte blocks. Keys live in a process-wide registry
 * under resolved full paths; attach and detach change it, while each open database file holds its
 * own shared reference, so its journal keeps finding the same key. Temporary files get a random
 * key of their own and files without a key use the lower layer directly.
 */
#include "core/crypto/cipher_vfs.h"

#include <sqlite3.h>
#include <sys/random.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "core/common/scratch_buffer.h"
#include "core/crypto/blowfish.h"
#include "core/store/vfs_layer.h"
#include "core/store/write_gathering.h"

namespace arkelon {

namespace {

constexpr char kVfsName[] = "arkelon-bf";
// Open flags of files SQLite throws away after use; with these flags a file is never opened in
// clear.
constexpr int kTemporaryFiles =
    SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TRANSIENT_DB;

// One key's bytes, shared by the registry and by each file opened with it; the last owner to let
// go wipes them.
struct CipherKey {
    explicit CipherKey(std::string_view key) : bytes(key) {}
    ~CipherKey() { wipeSecret(bytes); }
    CipherKey(const CipherKey&) = delete;
    CipherKey& operator=(const CipherKey&) = delete;
    std::string bytes;
};
using KeyPointer = std::shared_ptr<const CipherKey>;

// Keys by full database path. An open database file keeps its key alive, so that its
// journal is enciphered with the same key even after the key was detached.
class KeyRegistry {
public:
    void attach(const std::string& path, KeyPointer key) {
        std::lock_guard lock(mutex_);
        attached_[path] = std::move(key);
    }
    void detach(const std::string& path) {
        std::lock_guard lock(mutex_);
        attached_.erase(path);
    }
    // Notes the key under a weak reference as the one this database uses, so forJournal still
    // finds it after a detach while the database file holds it.
    KeyPointer forDatabase(const std::string& path) {
        std::lock_guard lock(mutex_);
        const auto found = attached_.find(path);
        if (found == attached_.end()) return nullptr;
        open_[path] = found->second;
        return found->second;
    }
    // Prefers the key a still-open database file holds, dropping the entry once that file has let
    // go, and otherwise falls back to the attached key; null when neither exists.
    KeyPointer forJournal(const std::string& databasePath) {
        std::lock_guard lock(mutex_);
        if (const auto open = open_.find(databasePath); open != open_.end()) {
            if (KeyPointer key = open->second.lock()) return key;
            open_.erase(open);
        }
        const auto found = attached_.find(databasePath);
        return found == attached_.end() ? nullptr : found->second;
    }

private:
    std::mutex mutex_;
    std::map<std::string, KeyPointer> attached_;
    // Weak, so this map keeps no key alive; entries whose key has expired are pruned by
    // forJournal.
    std::map<std::string, std::weak_ptr<const CipherKey>> open_;
};

KeyRegistry& registry() {
    static KeyRegistry keys;
    return keys;
}

// 16 random bytes, or null when getrandom does not deliver them all; the stack copy is wiped once
// the key holds its own.
KeyPointer throwawayKey() {
    unsigned char bytes[16];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return nullptr;
    auto key = std::make_shared<const CipherKey>(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
    wipeBytes(bytes, sizeof bytes);
    return key;
}

// One enciphered file's state: the lower layer's file, the key kept alive for it, its own
// schedule, and a scratch buffer for unaligned reads and for writes.
struct CipherState {
    sqlite3_file* real = nullptr;
    KeyPointer key;
    Blowfish cipher;
    ScratchBuffer scratch;
};

// What SQLite allocates for each file: this header, then the default layer's file.
struct CipherFile {
    sqlite3_file base;
    CipherState* state;
};

CipherState& stateOf(sqlite3_file* file) { return *reinterpret_cast<CipherFile*>(file)->state; }
sqlite3_file* realOf(sqlite3_file* file) { return stateOf(file).real; }

// Rounds down and up to multiples of 8, e.g. 13 gives 8 and 16.
int64_t blockFloor(int64_t offset) { return offset & ~static_cast<int64_t>(kBlowfishBlock - 1); }
int64_t blockCeiling(int64_t offset) { return blockFloor(offset + static_cast<int64_t>(kBlowfishBlock) - 1); }

// Reads whole blocks into `plain` and deciphers them. Bytes past the end of the file read
// as zeros, as SQLite expects of a short read.
int readBlocks(CipherState& state, unsigned char* plain, int64_t start, int64_t length, int64_t& valid) {
    // On a short read the file size tells how many bytes are real, e.g. a 4096-byte read at 8192
    // in a 10000-byte file leaves 1808 valid.
    const int rc = state.real->pMethods->xRead(state.real, plain, static_cast<int>(length), start);
    valid = length;
    if (rc == SQLITE_IOERR_SHORT_READ) {
        sqlite3_int64 size = 0;
        if (state.real->pMethods->xFileSize(state.real, &size) != SQLITE_OK) return SQLITE_IOERR_READ;
        valid = std::clamp<int64_t>(size - start, 0, length);
    } else if (rc != SQLITE_OK) {
        return rc;
    }
    // Deciphering covers valid rounded up to a whole block, and the fill after it starts at valid,
    // so bytes past the file's end read as zeros rather than deciphered noise.
    state.cipher.decrypt(plain, static_cast<size_t>(blockCeiling(valid)));
    std::memset(plain + valid, 0, static_cast<size_t>(length - valid));
    return SQLITE_OK;
}

int cipherRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    CipherState& state = stateOf(file);
    // The request is widened to whole blocks, e.g. 10 bytes at offset 13 read 16 bytes from offset
    // 8 and copy out bytes 5 to 14 of them; an aligned request is deciphered directly in SQLite's
    // buffer.
    const int64_t start = blockFloor(offset);
    const int64_t length = blockCeiling(offset + amount) - start;
    const bool aligned = start == offset && length == amount;
    unsigned char* plain = aligned ? static_cast<unsigned char*>(buffer) : state.scratch.reserve(static_cast<size_t>(length));
    if (!plain) return SQLITE_IOERR_NOMEM;
    int64_t valid = 0;
    const int rc = readBlocks(state, plain, start, length, valid);
    if (rc != SQLITE_OK) return rc;
    if (!aligned) std::memcpy(buffer, plain + (offset - start), static_cast<size_t>(amount));
    // Short when the valid bytes end before the requested end; the missing tail is already zeros.
    return start + valid < offset + amount ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

// Partial blocks at either end are read, patched and written back whole.
int cipherWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    CipherState& state = stateOf(file);
    const int64_t start = blockFloor(offset);
    const int64_t end = blockCeiling(offset + amount);
    const int64_t length = end - start;
    unsigned char* out = state.scratch.reserve(static_cast<size_t>(length));
    if (!out) return SQLITE_IOERR_NOMEM;
    int64_t valid = 0;
    constexpr auto block = static_cast<int64_t>(kBlowfishBlock);
    // Only a partial first or last block is read back, so its bytes outside the write keep their
    // old contents; a failed read becomes a write error.
    if (start != offset && readBlocks(state, out, start, block, valid) != SQLITE_OK) return SQLITE_IOERR_WRITE;
    if (end != offset + amount && readBlocks(state, out + length - block, end - block, block, valid) != SQLITE_OK)
        return SQLITE_IOERR_WRITE;
    std::memcpy(out + (offset - start), buffer, static_cast<size_t>(amount));
    // The patched blocks are enciphered in the scratch buffer, leaving SQLite's buffer as it was.
    state.cipher.encrypt(out, static_cast<size_t>(length));
    return state.real->pMethods->xWrite(state.real, out, static_cast<int>(length), start);
}

// Closes the lower file only when it has methods set, then frees the state, which drops this
// file's reference to its key.
int cipherClose(sqlite3_file* file) {
    CipherFile* handle = reinterpret_cast<CipherFile*>(file);
    sqlite3_file* real = handle->state->real;
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    delete handle->state;
    handle->state = nullptr;
    return rc;
}

int cipherTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = realOf(file);
    // Rounded up to a whole block, so the last block on disk stays complete and can still be
    // deciphered.
    return real->pMethods->xTruncate(real, blockCeiling(size));
}

int cipherSync(sqlite3_file* file, int flags) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSync(real, flags);
}

int cipherFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileSize(real, size);
}

int cipherLock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xLock(real, level);
}

int cipherUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnlock(real, level);
}

int cipherCheckReservedLock(sqlite3_file* file, int* reserved) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xCheckReservedLock(real, reserved);
}

int cipherFileControl(sqlite3_file* file, int op, void* argument) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileControl(real, op, argument);
}

int cipherSectorSize(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSectorSize(real);
}

// A write of a few bytes rewrites whole blocks, so no write is atomic beyond that.
int cipherDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    constexpr int atomic = SQLITE_IOCAP_ATOMIC | SQLITE_IOCAP_ATOMIC512 | SQLITE_IOCAP_ATOMIC1K |
                           SQLITE_IOCAP_ATOMIC2K | SQLITE_IOCAP_ATOMIC4K | SQLITE_IOCAP_ATOMIC8K |
                           SQLITE_IOCAP_ATOMIC16K | SQLITE_IOCAP_ATOMIC32K | SQLITE_IOCAP_ATOMIC64K |
                           SQLITE_IOCAP_BATCH_ATOMIC;
    return real->pMethods->xDeviceCharacteristics(real) & ~atomic;
}

// Version 1: no shared memory and no memory mapping, so SQLite can neither run the file in
// write-ahead mode nor read pages past the cipher.
const sqlite3_io_methods kCipherMethods = {
    1,
    cipherClose,
    cipherRead,
    cipherWrite,
    cipherTruncate,
    cipherSync,
    cipherFileSize,
    cipherLock,
    cipherUnlock,
    cipherCheckReservedLock,
    cipherFileControl,
    cipherSectorSize,
    cipherDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Unnamed and temporary files get a fresh random key, the main database the key attached to its
// path, journals the key their database uses; any other kind of file gets none.
KeyPointer keyForFile(sqlite3_filename name, int flags) {
    if (!name || (flags & kTemporaryFiles)) return throwawayKey();
    if (flags & SQLITE_OPEN_MAIN_DB) return registry().forDatabase(name);
    if (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) return registry().forJournal(sqlite3_filename_database(name));
    return nullptr;
}

int cipherOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* base = baseVfs(vfs);
    const bool temporary = !name || (flags & kTemporaryFiles);
    KeyPointer key = keyForFile(name, flags);
    if (!key) {
        // A temporary file must not reach the disk in clear; anything else passes straight on.
        if (temporary) return SQLITE_CANTOPEN;
        return base->xOpen(base, name, file, flags, outFlags);
    }
    // A keyed write-ahead log is refused rather than opened in clear.
    if (flags & SQLITE_OPEN_WAL) return SQLITE_CANTOPEN;
    auto* handle = reinterpret_cast<CipherFile*>(file);
    handle->base.pMethods = nullptr;
    handle->state = new (std::nothrow) CipherState;
    if (!handle->state) return SQLITE_NOMEM;
    CipherState& state = *handle->state;
    if (!state.cipher.setKey(key->bytes)) {
        delete handle->state;
        return SQLITE_CANTOPEN;
    }
    const int rc = openLowerFile(vfs, layerRecordBytes<CipherFile>(), name, file, flags, outFlags, state.real);
    if (rc != SQLITE_OK) {
        delete handle->state;
        return rc;
    }
    // The key is stored only once the open has succeeded and stays alive as long as this file is
    // open.
    state.key = std::move(key);
    handle->base.pMethods = &kCipherMethods;
    return SQLITE_OK;
}

// Registered once, as the default, wrapping the default that was there before.
sqlite3_vfs* cipherVfs() {
    static sqlite3_vfs vfs{};
    static std::once_flag once;
    std::call_once(once, [] {
        // Enciphered pages are gathered into long writes below this layer, as plain ones are.
        gatherVaultWrites();
        registerVfsLayer(vfs, kVfsName, layerRecordBytes<CipherFile>(), cipherOpen);
    });
    return &vfs;
}

// The registry has to use the same full name SQLite resolves when it opens the file, or a key
// attached under a relative path would never be found.
std::string fullPath(sqlite3_vfs* vfs, const std::string& path) {
    std::vector<char> out(static_cast<size_t>(vfs->mxPathname) + 1, '\0');
    // A path through a symbolic link answers SQLITE_OK_SYMLINK with the link resolved, which
    // is the name SQLite then opens the file under.
    const int rc = vfs->xFullPathname(vfs, path.c_str(), static_cast<int>(out.size()), out.data());
    // On failure the path is used as given; only the low byte is compared, so an extended code
    // such as SQLITE_OK_SYMLINK counts as success.
    if ((rc & 0xFF) != SQLITE_OK) return path;
    return out.data();
}

}  // namespace

// The key is copied into a new shared CipherKey; attaching again replaces it for later opens,
// while files already open keep the old one.
bool attachVaultKey(const std::string& path, std::string_view key) {
    if (!isUsableKey(key)) return false;
    sqlite3_vfs* vfs = cipherVfs();
    registry().attach(fullPath(vfs, path), std::make_shared<const CipherKey>(key));
    return true;
}

// Files already open keep their key until they close, and the wipe happens when the last shared
// reference goes.
void detachVaultKey(const std::string& path) { registry().detach(fullPath(cipherVfs(), path)); }

}  // namespace arkelon
