#pragma once
// Writing a stored revision back to a file: the one path of Extract, Restore and open-for-
// editing, in the window and the command-line tool.
#include <string>

#include "core/common/file_write_out.h"
#include "core/pack/packing.h"

struct sqlite3;

namespace arkelon {

class Progress;
struct ItemKey;

// Writes the revision `key` to `targetPath` as writeContentToFile does.
ItemWrite writeItemToFile(sqlite3* db, const ItemKey& key, const std::string& targetPath, Progress& progress,
                          MissingFolders folders = MissingFolders::Fail);

}  // namespace arkelon
