/*
 * Builds vault databases for tests by talking to SQLite directly. Db opens a connection, throws on
 * failure and closes it at the end of its scope. Each helper opens its own connection, so calls
 * are independent, but the file must already hold the matching tables. writeEmptyVault copies the
 * program's template bytes; writeOldSchemaVault creates the schema without the shortname column.
 * insertItems binds columns by position, so its values must follow the table's column order.
 */
#include "support/vault_fixture.h"

#include <fstream>
#include <stdexcept>

#include "core/store/vault_template.h"

namespace arkelon::test {

namespace {

struct Db {
    explicit Db(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open " + path);
    }
    // sqlite3_close accepts a null handle.
    ~Db() { sqlite3_close(db); }
    void exec(const std::string& sql) {
        // The message is taken from the connection before the exception leaves.
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3* db = nullptr;
};

}  // namespace

void writeEmptyVault(const std::string& path) {
    const auto bytes = vaultTemplate();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeOldSchemaVault(const std::string& path) {
    // An existing file is deleted first; otherwise CREATE TABLE would fail on tables already
    // there.
    std::remove(path.c_str());
    Db db(path);
    // SQLite takes a page size only before the first table is created, so this must come first.
    db.exec("PRAGMA page_size=1024");
    db.exec("CREATE TABLE [categories] ([category] NVARCHAR(120) UNIQUE NOT NULL PRIMARY KEY)");
    // The key is (name, revision), so inserting one name with the same revision twice fails.
    db.exec("CREATE TABLE [vault] ([name] TEXT NOT NULL, [type] VARCHAR(5) NULL, [size] INTEGER DEFAULT '0' NOT NULL,"
            " [keyword] TEXT NULL, [content] BLOB NOT NULL, [date] TIMESTAMP DEFAULT CURRENT_TIMESTAMP NULL,"
            " [revision] INTEGER DEFAULT '0' NOT NULL, [category] TEXT DEFAULT 'NONE' NULL,"
            " [checksum] NVARCHAR(100) DEFAULT '0' NOT NULL, [scanned] VARCHAR(3) DEFAULT 'NO' NOT NULL,"
            " [label] TEXT DEFAULT 'NONE' NULL, [regsize] INTEGER DEFAULT '0' NOT NULL,"
            " PRIMARY KEY ([name], [revision]))");
}

void insertItems(const std::string& path, std::initializer_list<FixtureItem> items, bool withShortName) {
    Db db(path);
    // 13 placeholders for the table with shortname, 12 for the old schema; the count must match
    // the table's columns or the insert fails.
    const char* sql = withShortName
                          ? "insert into vault values (?,?,?,?,?,?,?,?,?,?,?,?,?)"
                          : "insert into vault values (?,?,?,?,?,?,?,?,?,?,?,?)";
    for (const FixtureItem& item : items) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db.db, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db.db));
        sqlite3_bind_text(st, 1, item.name.c_str(), -1, SQLITE_TRANSIENT);
        // Literals live for the whole program, so SQLITE_STATIC; item fields are bound as
        // SQLITE_TRANSIENT.
        sqlite3_bind_text(st, 2, "zip", -1, SQLITE_STATIC);
        // The size comes from the content: the default "x" gives 1.
        sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(item.content.size()));
        sqlite3_bind_text(st, 4, item.keyword.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 5, item.content.data(), static_cast<int>(item.content.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, "2026-12-16 10-00-00", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 7, item.revision);
        sqlite3_bind_text(st, 8, item.category.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 9, "0", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 10, "no", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 11, item.label.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 12, item.regsize);
        // shortname is bound as empty text.
        if (withShortName) sqlite3_bind_text(st, 13, "", -1, SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // A failed step, such as a duplicate key, throws after the statement is finalized.
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.db));
    }
}

void insertCategories(const std::string& path, std::initializer_list<std::string> names) {
    Db db(path);
    for (const std::string& name : names) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.db, "insert into categories values (?)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // The category column is UNIQUE, so a repeated name throws here.
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.db));
    }
}

std::string queryText(const std::string& path, const std::string& sql) {
    Db db(path);
    sqlite3_stmt* st = nullptr;
    std::string out;
    // Only the first column of the first row counts; no row, a NULL value or a failed prepare give
    // an empty string.
    if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    }
    // sqlite3_finalize on a null statement does nothing, so this also holds when prepare failed.
    sqlite3_finalize(st);
    return out;
}

}  // namespace arkelon::test
