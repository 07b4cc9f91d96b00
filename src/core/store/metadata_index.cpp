#include "core/store/metadata_index.h"

#include <sqlite3.h>

#include <string>

#include "core/ports/progress.h"
#include "core/store/connection.h"
#include "core/store/statement.h"

namespace arkelon {

namespace {

// Ascending columns only: a descending one would raise the vault's schema format number.
const std::string kCreate = "create index if not exists " + std::string(kMetadataIndexName) +
                            " on vault (name, revision, shortname, date, regsize, size, keyword, category, label, "
                            "checksum, type, scanned)";

}  // namespace

bool hasMetadataIndex(sqlite3* db) {
    Statement query(db, "select count() from sqlite_master where type='index' and name=?");
    query.bind(kMetadataIndexName);
    return query.nextRow(1) && query.integer(0) > 0;
}

void addMetadataIndex(Connection& connection, Progress& progress) {
    sqlite3* db = connection.get();
    if (sqlite3_db_readonly(db, "main") != 0 || hasMetadataIndex(db)) return;
    // No status text of its own: the open's texts are fixed; the wait cursor says enough.
    progress.setWaitCursor(true);
    const bool heldBefore = connection.heldElsewhere();
    Statement create(db, kCreate.c_str());
    // A lock held elsewhere only postpones the index to a later open; the reads that follow
    // judge the lock for themselves.
    if (!create.execute() && !heldBefore) connection.resetHeldElsewhere();
    progress.setWaitCursor(false);
}

}  // namespace arkelon
