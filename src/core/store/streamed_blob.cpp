/*
 * Stores content too large to hold in memory. A row is written with a zero-filled blob, and then
 * the bytes are streamed into that blob through SQLite's incremental blob I/O. All of it runs
 * inside one savepoint, which is rolled back on any failure.
 */
#include "core/store/streamed_blob.h"

#include <sqlite3.h>

#include "core/pack/streamed_file.h"
#include "core/store/statement.h"

namespace arkelon {

namespace {

std::string fillContent(sqlite3* db, int64_t rowid, const StreamedContent& content) {
    sqlite3_blob* blob = nullptr;
    // Opens the content column of that vault row for writing (flag 1); the message is read before
    // the close so the close cannot replace it.
    if (sqlite3_blob_open(db, "main", "vault", "content", rowid, 1, &blob) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db);
        sqlite3_blob_close(blob);
        return why;
    }
    std::string sqliteError;
    const ArchiveWriter write = [&](uint64_t offset, std::span<const unsigned char> bytes) {
        // Content is at most a billion bytes, so every place in it fits an int.
        const int rc = sqlite3_blob_write(blob, bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(offset));
        if (rc != SQLITE_OK) sqliteError = sqlite3_errmsg(db);
        return rc == SQLITE_OK;
    };
    std::string why = writeStreamedContent(content, write);
    // When a blob write failed, SQLite's words replace whatever writeStreamedContent returned.
    if (!sqliteError.empty()) why = sqliteError;
    if (sqlite3_blob_close(blob) != SQLITE_OK && why.empty()) why = sqlite3_errmsg(db);
    return why;
}

}  // namespace

std::string storeStreamed(sqlite3* db, const StreamedContent& content,
                          const std::function<std::optional<int64_t>(std::string& why)>& writeRow) {
    if (sqlite3_exec(db, "SAVEPOINT streamed_content", nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string why;
    if (const std::optional<int64_t> rowid = writeRow(why)) why = fillContent(db, *rowid, content);
    if (!why.empty()) executeIgnoringResult(db, "ROLLBACK TO streamed_content");
    // RELEASE runs after success and after the rollback alike, because ROLLBACK TO leaves the
    // savepoint open.
    executeIgnoringResult(db, "RELEASE streamed_content");
    return why;
}

}  // namespace arkelon
