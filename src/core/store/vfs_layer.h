#pragma once
// A file layer of SQLite's stacked on the one that was the default: every call but opening a
// file passes down to it. The encrypting layer and the write-gathering layer are built so.
#include <sqlite3.h>

namespace arkelon {

// Fills `layer` as a layer over `base` named `name`, whose files are `fileBytes` long and
// which opens them with `open`, and makes it the default.
void registerVfsLayer(sqlite3_vfs& layer, sqlite3_vfs* base, const char* name, int fileBytes,
                      int (*open)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*));

// The layer under `layer`.
inline sqlite3_vfs* baseVfs(sqlite3_vfs* layer) { return static_cast<sqlite3_vfs*>(layer->pAppData); }

}  // namespace arkelon
