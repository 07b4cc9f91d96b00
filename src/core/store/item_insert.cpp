#include "core/store/item_insert.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include <functional>
#include <optional>

#include "core/common/vault_date.h"
#include "core/pack/packing.h"
#include "core/store/item_key.h"
#include "core/store/revisions.h"
#include "core/store/statement.h"
#include "core/store/streamed_blob.h"
#include "core/store/write_transaction.h"

namespace arkelon {

namespace {

constexpr std::string_view kRemovedMeanwhile = "The item was removed meanwhile; nothing was replaced.";

StoreOutcome failed(sqlite3* db, bool busy, const std::string& errorText) {
    return {StoreResult::Failed, 0, failureReason(db, busy, errorText)};
}

// Runs `write` in one write transaction after making sure the content is new.
StoreOutcome storeInTransaction(sqlite3* db, std::string_view path, const PackedFile& packed, SameAs sameAs,
                                const std::function<StoreOutcome()>& write) {
    WriteTransaction transaction(db);
    if (!transaction.begun()) return failed(db, transaction.busy(), transaction.errorText());
    if (const auto same = findSameContent(db, path, packed.checksum, sameAs)) return {StoreResult::Same, *same, {}};
    StoreOutcome outcome = write();
    if (outcome.result != StoreResult::Stored) return outcome;
    if (!transaction.commit()) return failed(db, transaction.busy(), transaction.errorText());
    return outcome;
}

// The content as it is held, or zeros to be filled in once the row is written.
Statement& bindContent(Statement& statement, const PackedFile& packed) {
    return packed.streamed ? statement.bindZeroBlob(packed.contentLength()) : statement.bindBlob(packed.content);
}

// Runs the statement that writes the row; `rowid` finds the row written, for streamed content.
StoreOutcome finish(sqlite3* db, Statement& statement, int64_t revision, const PackedFile& packed,
                    const std::function<std::optional<int64_t>()>& rowid) {
    if (!packed.streamed) {
        if (statement.execute()) return {StoreResult::Stored, revision, {}};
        return failed(db, statement.busy(), statement.errorText());
    }
    const std::string why = storeStreamed(db, *packed.streamed, [&](std::string& reason) -> std::optional<int64_t> {
        if (statement.execute()) {
            if (auto written = rowid()) return written;
            reason = kRemovedMeanwhile;
            return std::nullopt;
        }
        reason = failureReason(db, statement.busy(), statement.errorText());
        return std::nullopt;
    });
    if (why.empty()) return {StoreResult::Stored, revision, {}};
    return {StoreResult::Failed, 0, why};
}

}  // namespace

std::optional<int64_t> findSameContent(sqlite3* db, std::string_view path, std::string_view checksum, SameAs sameAs) {
    // A checksum "0" is unknown and matches nothing.
    if (checksum == "0") return std::nullopt;
    if (sameAs == SameAs::AnyRevision) return findSameChecksum(db, path, checksum);
    Statement latest(db, "select revision, checksum from vault where name=? order by revision desc limit 1");
    latest.bind(path);
    if (latest.nextRow(2) && latest.text(1) == checksum) return latest.integer(0);
    return std::nullopt;
}

std::string modifiedDateText(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return vaultDateText(info.st_mtime);
}

StoreOutcome storeNextRevision(sqlite3* db, std::string_view path, std::string_view description,
                               std::string_view date, std::string_view category, const PackedFile& packed,
                               SameAs sameAs) {
    return storeInTransaction(db, path, packed, sameAs, [&]() -> StoreOutcome {
        const std::optional<int64_t> revision = revisionAfter(latestRevision(db, path));
        if (!revision) return {StoreResult::NoRevisionLeft, 0, {}};
        Statement insert(db, "insert into vault VALUES (?,?,?,?,?,?,?,?,?,'no','none',?,?)");
        insert.bind(path).bind(packed.type).bind(packed.contentLength()).bind(description);
        bindContent(insert, packed)
            .bind(date)
            .bind(*revision)
            .bind(category)
            .bind(packed.checksum)
            .bind(packed.regsize)
            .bind(shortNameColumn(path));
        return finish(db, insert, *revision, packed,
                      [&]() -> std::optional<int64_t> { return sqlite3_last_insert_rowid(db); });
    });
}

StoreOutcome replaceStoredRevision(sqlite3* db, std::string_view path, int64_t revision,
                                   std::string_view description, std::string_view date, const PackedFile& packed) {
    return storeInTransaction(db, path, packed, SameAs::AnyRevision, [&] {
        // The type goes with the content: the filters may have changed since the first add.
        Statement update(db,
                         "update vault set content=?, type=?, keyword=?, scanned='no', date=?, size=?, checksum=?, "
                         "regsize=? where name=? and revision=?");
        bindContent(update, packed)
            .bind(packed.type)
            .bind(description)
            .bind(date)
            .bind(packed.contentLength())
            .bind(packed.checksum)
            .bind(packed.regsize)
            .bind(path)
            .bind(revision);
        StoreOutcome outcome = finish(db, update, revision, packed, [&]() -> std::optional<int64_t> {
            Statement row(db, "select rowid from vault where name=? and revision=?");
            row.bind(path).bind(revision);
            if (row.nextRow(1)) return row.integer(0);
            return std::nullopt;
        });
        // Removed by another program since the user chose to replace it.
        if (outcome.result == StoreResult::Stored && sqlite3_changes(db) == 0)
            return StoreOutcome{StoreResult::Failed, 0, std::string(kRemovedMeanwhile)};
        return outcome;
    });
}

}  // namespace arkelon
