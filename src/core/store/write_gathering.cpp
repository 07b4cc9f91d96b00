#include "core/store/write_gathering.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "core/store/vfs_layer.h"

namespace arkelon {

namespace {

constexpr char kVfsName[] = "arkelon-gather";
// SQLite's own file layer writes at most 128 KiB - 1 bytes in one call (it masks the length),
// and 64 pages a call already take nearly all the cost away.
constexpr size_t kGatheredBytes = size_t{64} << 10;

struct Gathered {
    std::vector<unsigned char> bytes;
    sqlite3_int64 start = 0;
    // What was read ahead, valid while this connection keeps its lock and writes nothing.
    std::vector<unsigned char> ahead;
    sqlite3_int64 aheadStart = 0;
    // Where the last read ended: only a read that starts there reads ahead.
    sqlite3_int64 lastEnd = -1;
};

struct GatheringFile {
    sqlite3_file base;
    sqlite3_file* real;
    Gathered* gathered;
};


GatheringFile& handleOf(sqlite3_file* file) { return *reinterpret_cast<GatheringFile*>(file); }
sqlite3_file* realOf(sqlite3_file* file) { return handleOf(file).real; }

int handOn(sqlite3_file* file) {
    Gathered& gathered = *handleOf(file).gathered;
    if (gathered.bytes.empty()) return SQLITE_OK;
    sqlite3_file* real = realOf(file);
    const int rc = real->pMethods->xWrite(real, gathered.bytes.data(), static_cast<int>(gathered.bytes.size()),
                                          gathered.start);
    gathered.bytes.clear();
    return rc;
}

void forgetAhead(sqlite3_file* file) { handleOf(file).gathered->ahead.clear(); }

int gatherWrite(sqlite3_file* file, const void* data, int length, sqlite3_int64 offset) {
    Gathered& gathered = *handleOf(file).gathered;
    gathered.ahead.clear();
    const auto size = static_cast<size_t>(length);
    const bool follows = !gathered.bytes.empty() &&
                         offset == gathered.start + static_cast<sqlite3_int64>(gathered.bytes.size()) &&
                         gathered.bytes.size() + size <= kGatheredBytes;
    if (!follows) {
        if (const int rc = handOn(file); rc != SQLITE_OK) return rc;
        if (size >= kGatheredBytes) return realOf(file)->pMethods->xWrite(realOf(file), data, length, offset);
        gathered.start = offset;
    }
    try {
        const auto* bytes = static_cast<const unsigned char*>(data);
        gathered.bytes.insert(gathered.bytes.end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        return SQLITE_IOERR_NOMEM;
    }
    return SQLITE_OK;
}

// Pages are read one by one as well: once they come in file order, a long read serves those
// that follow. Pages read here and there (an index spread over a big vault) are read alone:
// reading ahead of each would copy 64 times the bytes asked for.
int gatherRead(sqlite3_file* file, void* out, int length, sqlite3_int64 offset) {
    if (const int rc = handOn(file); rc != SQLITE_OK) return rc;
    Gathered& gathered = *handleOf(file).gathered;
    const auto size = static_cast<size_t>(length);
    const bool inOrder = offset == gathered.lastEnd;
    gathered.lastEnd = offset + length;
    const auto aheadEnd = gathered.aheadStart + static_cast<sqlite3_int64>(gathered.ahead.size());
    if (offset >= gathered.aheadStart && offset + length <= aheadEnd) {
        std::memcpy(out, gathered.ahead.data() + (offset - gathered.aheadStart), size);
        return SQLITE_OK;
    }
    sqlite3_file* real = realOf(file);
    if (size >= kGatheredBytes || !inOrder) return real->pMethods->xRead(real, out, length, offset);
    try {
        gathered.ahead.resize(kGatheredBytes);
    } catch (const std::bad_alloc&) {
        gathered.ahead.clear();
        return real->pMethods->xRead(real, out, length, offset);
    }
    const int rc = real->pMethods->xRead(real, gathered.ahead.data(), static_cast<int>(kGatheredBytes), offset);
    if (rc != SQLITE_OK) {
        // Near the end of the file: read what was asked for, as it was asked.
        gathered.ahead.clear();
        return real->pMethods->xRead(real, out, length, offset);
    }
    gathered.aheadStart = offset;
    std::memcpy(out, gathered.ahead.data(), size);
    return SQLITE_OK;
}

int gatherClose(sqlite3_file* file) {
    const int handed = handOn(file);
    sqlite3_file* real = realOf(file);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    delete handleOf(file).gathered;
    handleOf(file).gathered = nullptr;
    return handed != SQLITE_OK ? handed : rc;
}

int gatherTruncate(sqlite3_file* file, sqlite3_int64 size) {
    forgetAhead(file);
    if (const int rc = handOn(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int gatherSync(sqlite3_file* file, int flags) {
    if (const int rc = handOn(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int gatherFileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (const int rc = handOn(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

// Another connection may have changed the file while this one held no lock.
int gatherLock(sqlite3_file* file, int level) {
    forgetAhead(file);
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

// Another connection may read the file as soon as this one lets go of it.
int gatherUnlock(sqlite3_file* file, int level) {
    forgetAhead(file);
    if (const int rc = handOn(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int gatherCheckReservedLock(sqlite3_file* file, int* reserved) {
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}

int gatherFileControl(sqlite3_file* file, int op, void* argument) {
    if (const int rc = handOn(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}

int gatherSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }

int gatherDeviceCharacteristics(sqlite3_file* file) {
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// Version 1: no shared memory and no memory mapping, which would see the file past the layer.
const sqlite3_io_methods kGatheringMethods = {
    1,
    gatherClose,
    gatherRead,
    gatherWrite,
    gatherTruncate,
    gatherSync,
    gatherFileSize,
    gatherLock,
    gatherUnlock,
    gatherCheckReservedLock,
    gatherFileControl,
    gatherSectorSize,
    gatherDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int gatherOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* base = baseVfs(vfs);
    // Only the vault and its journal are written in long runs; the rest passes straight on.
    if (!(flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL))) return base->xOpen(base, name, file, flags, outFlags);
    GatheringFile& handle = handleOf(file);
    handle.base.pMethods = nullptr;
    handle.gathered = new (std::nothrow) Gathered;
    if (!handle.gathered) return SQLITE_NOMEM;
    const int rc = openLowerFile(vfs, layerRecordBytes<GatheringFile>(), name, file, flags, outFlags, handle.real);
    if (rc != SQLITE_OK) {
        delete handle.gathered;
        handle.gathered = nullptr;
        return rc;
    }
    handle.base.pMethods = &kGatheringMethods;
    return SQLITE_OK;
}

}  // namespace

void gatherVaultWrites() {
    static sqlite3_vfs vfs{};
    static std::once_flag once;
    std::call_once(once, [] { registerVfsLayer(vfs, kVfsName, layerRecordBytes<GatheringFile>(), gatherOpen); });
}

}  // namespace arkelon
