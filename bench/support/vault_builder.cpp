/*
 * Builds a benchmark vault file by copying the vault template bytes to the path, then inserting
 * generated rows through SQLite inside one transaction with synchronous writes off. A path that
 * already exists is left untouched, so repeated runs reuse the earlier vault.
 */
#include "support/vault_builder.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "core/store/vault_template.h"

namespace arkelon::bench {

void buildVault(const std::string& path, int items, size_t contentBytes) {
    // Returning here keeps an existing vault as it is, even when it was built with other counts or
    // sizes.
    if (std::filesystem::exists(path)) return;
    const auto bytes = vaultTemplate();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Syncs are off and every insert goes into one transaction, so the rows reach the file only at
    // the COMMIT below.
    sqlite3_exec(db, "PRAGMA synchronous=0; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The thirteen placeholders are filled by position, in the order of the vault table's columns.
    sqlite3_prepare_v2(db, "insert into vault values (?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    std::string content(contentBytes, 'c');
    for (int i = 0; i < items; ++i) {
        const std::string file = "file" + std::to_string(i) + ".txt";
        const std::string name = "/home/user/documents/folder" + std::to_string(i % 500) + "/" + file;
        const std::string description = "description " + std::to_string(i % 977) + " of a document";
        // A few bytes differ per item; rewriting all of a big content would cost more than storing it.
        for (size_t k = 0; k < content.size(); k += content.size() > 4096 ? 997 : 1)
            content[k] = static_cast<char>('a' + (content[k] + i) % 26);
        // The paths fall into 500 folders: item 1234 goes to folder234/file1234.txt.
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, "zip", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, static_cast<int>(content.size()));
        sqlite3_bind_text(insert, 4, description.c_str(), -1, SQLITE_TRANSIENT);
        // Binding without a copy works because content is changed again only after this row's step
        // and reset.
        sqlite3_bind_blob(insert, 5, content.data(), static_cast<int>(content.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, "2026-12-16 10-00-00", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 7, 0);
        // Every third item, starting at 0, gets "Home" and the rest get "Work". Item 0 and every
        // tenth after it are "urgent".
        sqlite3_bind_text(insert, 8, i % 3 ? "Work" : "Home", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 9, "12345678", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 10, "no", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 11, i % 10 ? "NONE" : "urgent", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 12, 2000 + i % 1000);
        sqlite3_bind_text(insert, 13, file.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace arkelon::bench
