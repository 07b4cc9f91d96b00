#pragma once
// A file layer of SQLite's stacked on the one that was the default: every call but opening a
// file passes down to it. The encrypting layer and the write-gathering layer are built so.
#include <sqlite3.h>

#include <cstddef>

namespace arkelon {

// The room a layer's own record takes at the start of each of its files; the file of the layer
// under it follows, 16-byte aligned.
template <class LayerFile>
constexpr size_t layerRecordBytes() {
    return (sizeof(LayerFile) + 15) & ~size_t{15};
}

// Makes `layer`, named `name`, the default over the default there was; its files hold
// `recordBytes` of their own and are opened with `open`.
void registerVfsLayer(sqlite3_vfs& layer, const char* name, size_t recordBytes,
                      int (*open)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*));

// Opens the file of the layer under `layer` in the room after the layer's record and points
// `lower` at it; on failure nothing is left open.
int openLowerFile(sqlite3_vfs* layer, size_t recordBytes, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* outFlags, sqlite3_file*& lower);

// The layer under `layer`.
inline sqlite3_vfs* baseVfs(sqlite3_vfs* layer) { return static_cast<sqlite3_vfs*>(layer->pAppData); }

}  // namespace arkelon
