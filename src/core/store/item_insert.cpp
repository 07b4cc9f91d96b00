/*
 * Writes packed file content into the vault table, either as a new revision or over an existing
 * one. Both public writers go through storeInTransaction. It opens a WriteTransaction and returns
 * Same with the matching revision when findSameContent finds the checksum. Otherwise it runs the
 * given write and commits only when that write reports Stored. finish turns one statement's
 * execution into a StoreOutcome.
 */
#include "core/store/item_insert.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include <functional>

#include "core/common/vault_date.h"
#include "core/pack/packing.h"
#include "core/store/item_key.h"
#include "core/store/metadata_queries.h"
#include "core/store/revisions.h"
#include "core/store/statement.h"
#include "core/store/write_transaction.h"

namespace arkelon {

namespace {

StoreOutcome failed(sqlite3* db, bool busy, const std::string& errorText) {
    return {StoreResult::Failed, 0, failureReason(db, busy, errorText)};
}

// Runs `write` in one write transaction after making sure the content is new.
StoreOutcome storeInTransaction(sqlite3* db, std::string_view path, const PackedFile& packed, SameAs sameAs,
                                const std::function<StoreOutcome()>& write) {
    WriteTransaction transaction(db);
    // busy() tells failureReason whether a lock held elsewhere kept the transaction from
    // beginning.
    if (!transaction.begun()) return failed(db, transaction.busy(), transaction.errorText());
    // The check runs inside the transaction, so no other writer can store the same content between
    // this check and the write. The content mark pairs the checksum with whether regsize is zero.
    if (const auto same = findSameContent(db, path, {packed.checksum, packed.regsize == 0}, sameAs))
        return {StoreResult::Same, *same, {}};
    StoreOutcome outcome = write();
    // Any result other than Stored returns without committing.
    if (outcome.result != StoreResult::Stored) return outcome;
    if (!transaction.commit()) return failed(db, transaction.busy(), transaction.errorText());
    return outcome;
}

StoreOutcome finish(sqlite3* db, Statement& statement, int64_t revision) {
    if (statement.execute()) return {StoreResult::Stored, revision, {}};
    // SQLITE_TOOBIG means a value exceeded SQLite's length limit. The user gets the item-limit
    // text instead of SQLite's message.
    if (statement.error() == SQLITE_TOOBIG) return {StoreResult::Failed, 0, std::string(kItemLimitText)};
    return failed(db, statement.busy(), statement.errorText());
}

}  // namespace

std::optional<int64_t> findSameContent(sqlite3* db, std::string_view path, const ContentMark& content, SameAs sameAs) {
    // AnyRevision compares the content with every stored revision of path. LatestRevision compares
    // it only with the newest, so content equal to an older revision is stored again.
    if (sameAs == SameAs::AnyRevision) return findSameChecksum(db, path, content);
    Statement latest(db, metadata_sql::kLatestChecksum);
    latest.bind(path);
    // The query yields the revision, a checksum and an integer. holdsContent compares the last two
    // with the content mark.
    if (latest.nextRow(3) && holdsContent(latest.text(1), latest.integer(2), content)) return latest.integer(0);
    return std::nullopt;
}

std::string modifiedDateText(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return vaultDateText(info.st_mtime);
}

StoreOutcome storeNextRevision(sqlite3* db, std::string_view path, std::string_view description,
                               std::string_view date, std::string_view category, const PackedFile& packed,
                               SameAs sameAs, bool scanned) {
    return storeInTransaction(db, path, packed, sameAs, [&]() -> StoreOutcome {
        // The number is taken inside the transaction, so two programs adding at once cannot pick
        // the same one. An empty result means no revision number is left.
        const std::optional<int64_t> revision = revisionAfter(latestRevision(db, path));
        if (!revision) return {StoreResult::NoRevisionLeft, 0, {}};
        // The two statements differ only in the scanned literal. The label is always 'none'.
        Statement insert(db, scanned ? "insert into vault VALUES (?,?,?,?,?,?,?,?,?,'yes','none',?,?)"
                                     : "insert into vault VALUES (?,?,?,?,?,?,?,?,?,'no','none',?,?)");
        insert.bind(path)
            .bind(packed.type)
            .bind(static_cast<int64_t>(packed.content.size()))
            .bind(description)
            .bindBlob(packed.content)
            .bind(date)
            .bind(*revision)
            .bind(category)
            .bind(packed.checksum)
            .bind(packed.regsize)
            .bind(shortNameColumn(path));
        return finish(db, insert, *revision);
    });
}

StoreOutcome replaceStoredRevision(sqlite3* db, std::string_view path, int64_t revision,
                                   std::string_view description, std::string_view date, const PackedFile& packed,
                                   bool scanned) {
    return storeInTransaction(db, path, packed, SameAs::AnyRevision, [&] {
        // The type goes with the content: the filters may have changed since the first add.
        Statement update(db, scanned ? "update vault set content=?, type=?, keyword=?, scanned='yes', date=?, size=?, "
                                       "checksum=?, regsize=? where name=? and revision=?"
                                     : "update vault set content=?, type=?, keyword=?, scanned='no', date=?, size=?, "
                                       "checksum=?, regsize=? where name=? and revision=?");
        update.bindBlob(packed.content)
            .bind(packed.type)
            .bind(description)
            .bind(date)
            .bind(static_cast<int64_t>(packed.content.size()))
            .bind(packed.checksum)
            .bind(packed.regsize)
            .bind(path)
            .bind(revision);
        StoreOutcome outcome = finish(db, update, revision);
        // Removed by another program since the user chose to replace it.
        if (outcome.result == StoreResult::Stored && sqlite3_changes(db) == 0)
            return StoreOutcome{StoreResult::Failed, 0, "The item was removed meanwhile; nothing was replaced."};
        return outcome;
    });
}

}  // namespace arkelon
