#pragma once
// Writing a stored revision back to a file: the one path of Extract, Restore and open-for-
// editing, in the window and the command-line tool.
#include <string>
#include <string_view>

#include "core/common/file_write_out.h"
#include "core/pack/packing.h"

struct sqlite3;

namespace arkelon {

class Progress;
struct ItemKey;

// Writes the revision `key` to `targetPath` as writeContentToFile does.
ItemWrite writeItemToFile(sqlite3* db, const ItemKey& key, const std::string& targetPath, Progress& progress,
                          MissingFolders folders = MissingFolders::Fail, FileAccess access = FileAccess::Normal);

// Names from vaults made on Windows ("C:\...") name no place here: written as they are, they
// would land in whatever the current folder is.
bool namesAPathHere(std::string_view name);
inline constexpr std::string_view kNotAPathHere = "Error: Not a path on this system";

// Writes the revision `key` back to the path it came from, making the folders it needs, once
// the temporary files that killed writes to that path left beside it are removed (through
// `leftovers` when many files are written, so that each folder is read once).
ItemWrite writeItemToSource(sqlite3* db, const ItemKey& key, Progress& progress,
                            StaleTemporaries* leftovers = nullptr);

}  // namespace arkelon
