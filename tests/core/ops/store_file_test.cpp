// Storing one file without questions, on a real vault file.
#include "core/ops/store_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/ports/reason_text.h"
#include "support/opened_vault.h"

namespace arkelon {
namespace {

// One storeFile scenario: the expected status, revision number, reason text and row count after
// the second store. An empty shown skips the text check.
struct StoreCase {
    const char* what;
    // Prepares the file and returns its path; runs after "a.txt" holds "first" as revision 1.
    std::string (*prepare)(test::OpenedVault&);
    RevisionChoice revision;
    StoreStatus status;
    int64_t revisionNumber;
    std::string shown;  // as the window shows the reason
    int64_t rowsAfter;
};

// Writes content under name in the vault's folder and returns the full path.
std::string written(test::OpenedVault& vault, const std::string& name, const std::string& content) {
    vault.dir.write(name, content);
    return vault.dir.file(name);
}

// A replace keeps revision 1 and one row, while a changed file adds revision 2. The folder case
// checks only status and rows, not its text.
const StoreCase kCases[] = {
    {"a new file", [](test::OpenedVault& v) { return written(v, "b.txt", "other"); }, RevisionChoice::NewRevision,
     StoreStatus::Stored, 1, "", 2},
    {"an unchanged file", [](test::OpenedVault& v) { return v.dir.file("a.txt"); }, RevisionChoice::NewRevision,
     StoreStatus::Unchanged, 1, "Revision #1 of a.txt is exactly the same.     ", 1},
    {"a changed file", [](test::OpenedVault& v) { return written(v, "a.txt", "second"); },
     RevisionChoice::NewRevision, StoreStatus::Stored, 2, "", 2},
    {"a replace", [](test::OpenedVault& v) { return written(v, "a.txt", "second"); },
     RevisionChoice::ReplaceRevision, StoreStatus::Stored, 1, "", 1},
    {"an empty file", [](test::OpenedVault& v) { return written(v, "empty.txt", ""); }, RevisionChoice::NewRevision,
     StoreStatus::Refused, 0, "File is empty: empty.txt.     ", 1},
    {"a missing file", [](test::OpenedVault& v) { return v.dir.file("gone.txt"); }, RevisionChoice::NewRevision,
     StoreStatus::Refused, 0, "Unable to read file: gone.txt.     \nError: No such file or directory", 1},
    {"a folder", [](test::OpenedVault& v) { return v.dir.path(); }, RevisionChoice::NewRevision,
     StoreStatus::Refused, 0, "", 1},
    {"a name that is not UTF-8", [](test::OpenedVault& v) { return written(v, "bad\xff.txt", "x"); },
     RevisionChoice::NewRevision, StoreStatus::Refused, 0,
     "Unable to add: bad\xff.txt.     \nIts name is not valid UTF-8 text; rename the file first.     ", 1},
};

TEST(StoreFile, EachKindOfFileEndsWithItsResult) {
    for (const StoreCase& c : kCases) {
        SCOPED_TRACE(c.what);
        test::OpenedVault vault;
        const std::vector<std::string> filters;
        const std::string first = written(vault, "a.txt", "first");
        // Every case starts from a vault holding a.txt as revision 1, stored with no compression
        // filters.
        ASSERT_EQ(storeFile(vault.db(), first, {"d", "none", filters}).status, StoreStatus::Stored);
        const std::string path = c.prepare(vault);

        StoreFileOptions options{"new", "none", filters, c.revision, 1};
        const StoreFileResult result = storeFile(vault.db(), path, options);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.revision, c.revisionNumber);
        if (!c.shown.empty()) {
            // paddedText keeps the trailing spaces and line breaks exactly as the window shows
            // them.
            EXPECT_EQ(paddedText(result.reason), c.shown);
        }
        // The headline is empty exactly when the file was stored.
        EXPECT_EQ(result.reason.headline.empty(), c.status == StoreStatus::Stored);
        EXPECT_EQ(vault.count("select count() from vault"), c.rowsAfter);
        if (c.status == StoreStatus::Stored) {
            const std::string row = "from vault where name='" + path + "' and revision=" + std::to_string(result.revision);
            // The first option, "new", must land in the keyword column, with regsize and date
            // equal to what the result reported.
            EXPECT_EQ(vault.text("select keyword || '|' || regsize || '|' || date " + row),
                      "new|" + std::to_string(result.regsize) + "|" + result.date);
            // The stored contents are 5 or 6 bytes ("other", "second"), so a regsize above 4 is
            // expected.
            EXPECT_GT(result.regsize, 4);
        }
    }
}

TEST(StoreFile, AnUnreadableFileTellsItsErrorNumber) {
    test::OpenedVault vault;
    const std::vector<std::string> filters;
    // /dev/zero is a character device, so it is refused as not a regular file, and only its last
    // name part appears in the text.
    const StoreFileResult result = storeFile(vault.db(), "/dev/zero", {"d", "none", filters});
    EXPECT_EQ(result.status, StoreStatus::Refused);
    EXPECT_NE(result.readError, 0);
    EXPECT_EQ(plainText(result.reason), "Unable to read file: zero.\nError: Not a regular file");
}

TEST(StoreFile, AFailedWriteIsAValueWithSqlitesReason) {
    test::OpenedVault vault;
    const std::vector<std::string> filters;
    const std::string path = written(vault, "a.txt", "first");
    // The trigger makes every insert fail, and storeFile hands the failure back as a Failed result
    // carrying the trigger's message.
    vault.exec("create trigger refuse before insert on vault begin select raise(abort, 'no room'); end");
    const StoreFileResult result = storeFile(vault.db(), path, {"d", "none", filters});
    EXPECT_EQ(result.status, StoreStatus::Failed);
    EXPECT_EQ(result.reason.headline, "Unable to add: a.txt.");
    EXPECT_NE(result.reason.detail.find("no room"), std::string::npos) << result.reason.detail;
}

}  // namespace
}  // namespace arkelon
