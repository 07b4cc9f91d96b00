/*
 * Gives a file's modification time as vault date text, and writes one vault row for a packed
 * revision through a single insert.
 */
#include "vault/item_insert.h"

#include <sys/stat.h>

#include "vault/item_key.h"
#include "vault/packing.h"
#include "vault/statement.h"
#include "vault/vault_date.h"

namespace arkelon {

std::string modifiedDateText(const std::string& path) {
    struct stat info {};
    // A file that cannot be stat'ed gives an empty date rather than a failure.
    if (::stat(path.c_str(), &info) != 0) return {};
    return vaultDateText(info.st_mtime);
}

bool insertItemRevision(sqlite3* db, std::string_view path, int64_t revision, std::string_view description,
                        std::string_view date, std::string_view category, const PackedFile& packed) {
    // Thirteen columns: nine bound values, then the literals 'no' and 'none', then two more bound
    // values. The size bound is that of the stored content, while regsize is that of the original
    // file.
    Statement insert(db, "insert into vault VALUES (?,?,?,?,?,?,?,?,?,'no','none',?,?)");
    insert.bind(path)
        .bind(packed.type)
        .bind(static_cast<int64_t>(packed.content.size()))
        .bind(description)
        .bindBlob(packed.content)
        .bind(date)
        .bind(revision)
        .bind(category)
        .bind(packed.checksum)
        .bind(packed.regsize)
        .bind(shortNameColumn(path));
    return insert.execute();
}

}  // namespace arkelon
