/*
 * Wraps SQLite's allocator so that each block it hands out goes through adviseHugePages before
 * SQLite sees it; the wrapper is installed once, and only the malloc and realloc entries change.
 */
#include "core/store/sqlite_memory.h"

#include <sqlite3.h>

#include <mutex>

#include "core/common/big_blocks.h"

namespace arkelon {

namespace {

// SQLite's allocator as it was before the wrapping; both wrappers call through it.
sqlite3_mem_methods sqliteDefault{};

void* adviseAndReturn(void* block, int size) {
    if (size > 0) adviseHugePages(block, static_cast<size_t>(size));
    return block;
}

void* sqliteMalloc(int size) { return adviseAndReturn(sqliteDefault.xMalloc(size), size); }
void* sqliteRealloc(void* old, int size) { return adviseAndReturn(sqliteDefault.xRealloc(old, size), size); }

}  // namespace

void useHugePagesInSqlite() noexcept {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &sqliteDefault) != SQLITE_OK) return;
        sqlite3_mem_methods advised = sqliteDefault;
        advised.xMalloc = sqliteMalloc;
        advised.xRealloc = sqliteRealloc;
        sqlite3_config(SQLITE_CONFIG_MALLOC, &advised);
    });
}

}  // namespace arkelon
