#pragma once
// The work file: an item written back as a plain file into the Temp folder under its own file
// name, for viewing, printing and handing to other programs.
#include <string>

#include "core/pack/packing.h"

struct sqlite3;

namespace arkelon {

class ProgramFolders;
class Progress;
struct ItemKey;

struct WorkFile {
    std::string path;
    ItemWrite write;
};

// Empties Temp, then writes revision `key` to Temp + its file name. A stored name whose file
// name would not lie in Temp ("x/", ".", "..") is refused with nothing written.
WorkFile writeWorkFile(sqlite3* db, const ItemKey& key, const ProgramFolders& folders, Progress& progress);

}  // namespace arkelon
