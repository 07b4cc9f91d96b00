/*
 * Builds a stacked SQLite VFS. registerVfsLayer fills a caller's sqlite3_vfs so that opening goes
 * to the caller's function, while every other entry forwards to the former default VFS, found
 * again through pAppData. Each sqlite3_file starts with the layer's record, and the lower file
 * follows it; openLowerFile sets this up.
 */
#include "core/store/vfs_layer.h"

#include "core/store/sqlite_memory.h"

#include <cstring>

namespace arkelon {

namespace {

// Each forwarder passes the lower VFS as the first argument, since that is the VFS whose entry is
// being called.
int forwardDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return baseVfs(vfs)->xDelete(baseVfs(vfs), name, syncDir);
}
int forwardAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    return baseVfs(vfs)->xAccess(baseVfs(vfs), name, flags, result);
}
int forwardFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return baseVfs(vfs)->xFullPathname(baseVfs(vfs), name, size, out);
}
void* forwardDlOpen(sqlite3_vfs* vfs, const char* name) { return baseVfs(vfs)->xDlOpen(baseVfs(vfs), name); }
void forwardDlError(sqlite3_vfs* vfs, int size, char* out) { baseVfs(vfs)->xDlError(baseVfs(vfs), size, out); }
void (*forwardDlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    return baseVfs(vfs)->xDlSym(baseVfs(vfs), library, symbol);
}
void forwardDlClose(sqlite3_vfs* vfs, void* library) { baseVfs(vfs)->xDlClose(baseVfs(vfs), library); }
int forwardRandomness(sqlite3_vfs* vfs, int size, char* out) {
    return baseVfs(vfs)->xRandomness(baseVfs(vfs), size, out);
}
int forwardSleep(sqlite3_vfs* vfs, int microseconds) { return baseVfs(vfs)->xSleep(baseVfs(vfs), microseconds); }
int forwardCurrentTime(sqlite3_vfs* vfs, double* now) { return baseVfs(vfs)->xCurrentTime(baseVfs(vfs), now); }
int forwardGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return baseVfs(vfs)->xGetLastError(baseVfs(vfs), size, out);
}
int forwardCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return baseVfs(vfs)->xCurrentTimeInt64(baseVfs(vfs), now);
}

}  // namespace

void registerVfsLayer(sqlite3_vfs& layer, const char* name, size_t recordBytes,
                      int (*open)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*)) {
    // The allocator setup has to come first, because SQLite accepts that configuration only before
    // it is initialized.
    useHugePagesInSqlite();
    sqlite3_initialize();
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    layer.iVersion = 2;
    // Each file must have room for the record and the whole lower file: a 48-byte record over a
    // 120-byte lower file needs 168 bytes.
    layer.szOsFile = static_cast<int>(recordBytes) + base->szOsFile;
    layer.mxPathname = base->mxPathname;
    layer.zName = name;
    layer.pAppData = base;
    layer.xOpen = open;
    layer.xDelete = forwardDelete;
    layer.xAccess = forwardAccess;
    layer.xFullPathname = forwardFullPathname;
    layer.xDlOpen = forwardDlOpen;
    layer.xDlError = forwardDlError;
    layer.xDlSym = forwardDlSym;
    layer.xDlClose = forwardDlClose;
    layer.xRandomness = forwardRandomness;
    layer.xSleep = forwardSleep;
    layer.xCurrentTime = forwardCurrentTime;
    layer.xGetLastError = forwardGetLastError;
    // The version 2 entry is forwarded only when the base has it; otherwise it is left null.
    layer.xCurrentTimeInt64 = base->iVersion >= 2 ? forwardCurrentTimeInt64 : nullptr;
    // The flag 1 makes the layer the default VFS for connections that name none.
    sqlite3_vfs_register(&layer, 1);
}

int openLowerFile(sqlite3_vfs* layer, size_t recordBytes, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* outFlags, sqlite3_file*& lower) {
    sqlite3_vfs* base = baseVfs(layer);
    lower = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + recordBytes);
    // Zeroing leaves pMethods null, so after a failed open it is set only if the lower VFS wants
    // xClose called.
    std::memset(lower, 0, static_cast<size_t>(base->szOsFile));
    const int rc = base->xOpen(base, name, lower, flags, outFlags);
    if (rc != SQLITE_OK && lower->pMethods) lower->pMethods->xClose(lower);
    return rc;
}

}  // namespace arkelon
