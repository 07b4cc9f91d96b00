// Storing a row SQLite finds too long says what the limit is, instead of SQLite's own words.
#include "core/store/item_insert.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/pack/packing.h"
#include "support/opened_vault.h"

namespace arkelon {
namespace {

TEST(ItemInsert, ARowPastSQLitesLengthLimitIsRefusedWithTheItemLimit) {
    test::OpenedVault vault;
    vault.dir.write("photo.jpg", std::string(20000, 'p'));
    const auto packed = packFileSilently(vault.dir.file("photo.jpg"), {});
    ASSERT_TRUE(packed);
    // The limit a real item meets at a billion bytes, met here at a few thousand.
    sqlite3_limit(vault.db(), SQLITE_LIMIT_LENGTH, 10000);
    const StoreOutcome outcome = storeNextRevision(vault.db(), vault.dir.file("photo.jpg"), "none", "", "none",
                                                   *packed, SameAs::AnyRevision);
    EXPECT_EQ(outcome.result, StoreResult::Failed);
    EXPECT_EQ(outcome.reason, "A vault item holds at most 1000000000 bytes.");
    EXPECT_EQ(vault.count("select count(*) from vault"), 0);
}

}  // namespace
}  // namespace arkelon
