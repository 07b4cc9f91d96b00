#pragma once
// The metadata index: every column of the vault table but the content, led by the primary
// key. In a row the content comes before most columns, so reading them from the table walks
// all of the item's pages; from this index, listing a vault reads a few megabytes instead of
// the whole file. SQLite keeps it on every insert, update and removal; the tables, their
// schema text and the file format stay as they are.
#include <string_view>

struct sqlite3;

namespace arkelon {

class Connection;
class Progress;

// Prefixed so that it cannot clash with an index that someone else made.
inline constexpr std::string_view kMetadataIndexName = "arkelon_item_columns";

bool hasMetadataIndex(sqlite3* db);

// Builds the index once in a vault that may be written and lacks it, reading the whole vault
// this one time. A read-only vault, or one another program holds, stays as it is and works
// without it, only slower.
void addMetadataIndex(Connection& connection, Progress& progress);

}  // namespace arkelon
