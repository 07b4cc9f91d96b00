#pragma once
// The one statement that stores a file as a new revision of an item, shared by the window's
// add, synchronize and the command-line tool, so both write exactly the same row.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace arkelon {

struct PackedFile;

// The file's modification time as the `date` column holds it; empty when unreadable.
std::string modifiedDateText(const std::string& path);

// Inserts `packed` as revision `revision` of `path`, not scanned and without a label.
bool insertItemRevision(sqlite3* db, std::string_view path, int64_t revision, std::string_view description,
                        std::string_view date, std::string_view category, const PackedFile& packed);

}  // namespace arkelon
