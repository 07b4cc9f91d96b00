/*
 * Copies item rows from one vault's vault table into another's without unpacking their content. An
 * import reads one source row and skips it when the target already holds its checksum under that
 * name. A caller's check may also veto it; otherwise the row is inserted with category none.
 * Sharing copies all thirteen columns value for value, but only after checkStoredContent finds no
 * fault. openVaultForReading prepares a source connection that cannot write.
 */
#include "core/store/item_copy.h"

#include <sqlite3.h>

#include "core/store/connection.h"
#include "core/store/item_key.h"
#include "core/store/statement.h"

namespace arkelon {

bool openVaultForReading(Connection& connection, const std::string& path) {
    if (!connection.openReadOnly(path)) return false;
    sqlite3* db = connection.get();
    int on = 0;
    // Each setting is requested and then read back through on. A failed call or a different value
    // closes the connection and reports failure.
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &on) != SQLITE_OK || on != 1 ||
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &on) != SQLITE_OK || on != 0) {
        connection.close();
        return false;
    }
    // query_only makes this connection reject write statements, on top of the read-only open.
    executeIgnoringResult(db, "PRAGMA query_only=ON");
    return true;
}

std::vector<ItemRecord> listSourceItems(sqlite3* source, std::string_view order) {
    // The order text is joined into the SQL rather than bound, because ORDER BY cannot take a
    // parameter.
    const std::string sql = "select name, keyword, date, revision from vault order by " + std::string(order);
    Statement query(source, sql.c_str());
    std::vector<ItemRecord> rows;
    while (query.nextRow(4)) {
        ItemRecord row;
        row.name = query.text(0);
        row.description = query.text(1);
        row.date = query.text(2);
        row.revision = query.integer(3);
        rows.push_back(std::move(row));
    }
    return rows;
}

ImportedRow importItemRow(sqlite3* source, sqlite3* target, const std::string& name, int64_t revision,
                          const ImportRowCheck& check) {
    ImportedRow imported;
    Statement read(source,
                   "select type, size, keyword, content, checksum, scanned, label, regsize, date from vault "
                   "where name=? and revision=?");
    read.bind(name).bind(revision);
    // A missing source row returns the default result, Failed.
    if (!read.nextRow(9)) return imported;
    const std::string checksum = read.text(4);
    {
        Statement same(target, "select revision, checksum from vault where name=?");
        same.bind(name);
        // Any stored revision of the same name with that checksum counts, not only the latest. The
        // first one found is reported.
        while (same.nextRow(2)) {
            if (same.text(1) != checksum) continue;
            imported.result = ImportRowResult::Same;
            imported.sameRevision = same.integer(0);
            return imported;
        }
    }
    // The check sees the stored blob, size, type and checksum, plus regsize. A refusal writes
    // nothing.
    if (check && !check(StoredContent{read.blob(3), read.integer(1), read.text(0), checksum}, read.integer(7))) {
        imported.result = ImportRowResult::Refused;
        return imported;
    }
    ItemRecord& record = imported.record;
    record.name = name;
    record.revision = revision;
    record.description = read.text(2);
    record.date = read.text(8);
    record.label = read.text(6);
    record.regsize = read.integer(7);
    record.category = "none";
    record.checksum = checksum;
    record.type = read.text(0);
    // The eighth column, category, is the literal 'none', so the binds below go from revision
    // straight to checksum.
    Statement insert(target, "insert into vault VALUES (?,?,?,?,?,?,?,'none',?,?,?,?,?)");
    insert.bind(name)
        .bind(record.type)
        .bind(read.integer(1))
        .bind(record.description)
        .bindBlob(read.blob(3))
        .bind(record.date)
        .bind(revision)
        .bind(checksum)
        .bind(read.text(5))
        .bind(record.label)
        .bind(record.regsize)
        .bind(shortNameColumn(name));
    // A failed insert leaves the result Failed, with the record already filled in.
    if (insert.execute()) imported.result = ImportRowResult::Imported;
    return imported;
}

SharedRow shareItemRow(sqlite3* source, sqlite3* target, const std::string& name, int64_t revision) {
    SharedRow shared;
    Statement read(source,
                   "select name, type, size, keyword, content, date, revision, category, checksum, scanned, label, "
                   "regsize, shortname from vault where name=? and revision=?");
    read.bind(name).bind(revision);
    if (!read.nextRow(13)) return shared;
    // contentFaultText gives empty text when the content passed the check.
    shared.why = contentFaultText(
        checkStoredContent({read.blob(4), read.integer(2), read.text(1), read.text(8)}, name, read.integer(11)));
    if (!shared.why.empty()) {
        shared.result = SharedRowResult::Damaged;
        return shared;
    }
    Statement insert(target, "insert into vault VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Each column as SQLite holds it, so the copy equals its source column by column.
    for (int column = 0; column < 13; ++column) insert.bindValue(read, column);
    if (!insert.execute()) {
        shared.result = SharedRowResult::NotWritten;
        shared.why = insert.errorText();
        return shared;
    }
    shared.result = SharedRowResult::Shared;
    shared.category = read.text(7);
    return shared;
}

bool shareCategory(sqlite3* target, const std::string& category) {
    Statement insert(target, "insert into categories VALUES (?)");
    return insert.bind(category).execute();
}

}  // namespace arkelon
