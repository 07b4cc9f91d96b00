/*
 * Gives the item-command tests a real vault file, v.ddb, in a temporary folder and a MainState
 * ready to load it, with scripted prompts and progress, recording speech, apps and result log
 * standing in at each seam. The constructor writes the empty vault and the edit folder; store then
 * packs bytes as the Add command does and inserts rows, and load must come after any store so the
 * list cache sees those rows. Members are built in declaration order, so services and context may
 * only use members declared above them.
 */
#pragma once
// A real vault on disk loaded into the main window's state, with doubles at the seams the
// item commands use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/item_command_context.h"
#include "app/main_state.h"
#include "core/pack/packing.h"
#include "core/ports/open_with_app.h"
#include "core/settings/program_folders.h"
#include "core/store/connection.h"
#include "core/store/item_key.h"
#include "core/store/statement.h"
#include "support/recording_result_log.h"
#include "support/recording_speech.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon::test {

// Keeps every path it is asked to open, in order, and answers each with result, which is Opened
// unless a test sets another value.
class RecordingApps final : public OpenWithApp {
public:
    OpenResult open(const std::string& path) override {
        opened.push_back(path);
        return result;
    }
    OpenResult result = OpenResult::Opened;
    std::vector<std::string> opened;
};

// Defaults give a row in category "NONE" at revision 0, marked "no" for scanning.
struct StoredItem {
    std::string name;
    std::string bytes;
    std::string category = "NONE";
    int revision = 0;
    std::string scanned = "no";
};

class ItemCommandsTest : public ::testing::Test {
protected:
    ItemCommandsTest() {
        writeEmptyVault(path);
        std::filesystem::create_directories(folders.edit());
        // Gives the change log a limit of 500 entries, set before any test runs a command.
        state.changeLog.limit = 500;
    }

    // Packs the bytes as the Add command does and stores the row.
    void store(std::initializer_list<StoredItem> items) const {
        // Each item is written to added/<short name>, packed from there and deleted, and its row
        // is inserted with a fixed timestamp, an empty fourth column and 'NONE' in the eleventh. A
        // failed ASSERT returns from store alone, not from the calling test.
        Connection db;
        ASSERT_TRUE(db.open(path));
        for (const StoredItem& item : items) {
            // The archive entry carries the file's own name, as when it was added.
            std::filesystem::create_directories(dir.file("added"));
            const std::string added = "added/" + shortName(item.name);
            dir.write(added, item.bytes);
            // The empty option list packs with defaults; packed supplies type, content, checksum
            // and regsize for the row.
            const auto packed = packFileSilently(dir.file(added), {});
            ASSERT_TRUE(packed);
            // Only the packed copy in the row is kept; the next item with the same short name
            // writes a fresh file.
            std::filesystem::remove(dir.file(added));
            Statement insert(db.get(), "insert into vault values (?,?,?,?,?,'2026-01-02 03-04-05',?,?,?,?,'NONE',?,?)");
            insert.bind(item.name).bind(packed->type).bind(static_cast<int64_t>(packed->content.size())).bind("");
            insert.bindBlob(packed->content).bind(item.revision).bind(item.category).bind(packed->checksum);
            insert.bind(item.scanned).bind(packed->regsize).bind(shortNameColumn(item.name));
            ASSERT_TRUE(insert.execute()) << item.name;
        }
    }
    // Statements the vault must take (categories, triggers), straight on the file.
    void runSql(const char* sql) const {
        Connection db;
        ASSERT_TRUE(db.open(path));
        // Any result rows from the statement are dropped, so runSql suits only statements whose
        // effect is on the file.
        executeIgnoringResult(db.get(), sql);
    }
    void load() {
        state.vault.path = path;
        ASSERT_TRUE(state.list.loadVault(services));
        // Clearing the progress records here means later assertions see only what the command
        // under test reported, not the vault load.
        progress.statuses.clear();
        progress.positions.clear();
    }
    std::vector<std::string> shownKeys() const {
        std::vector<std::string> keys;
        for (const RowRef& row : state.list.rows()) keys.push_back(row->rowKey);
        return keys;
    }
    std::vector<std::string> cachedKeys() const {
        std::vector<std::string> keys;
        for (const RowRef& row : state.list.cache()) keys.push_back(row->rowKey);
        return keys;
    }
    std::string logActions() const {
        // Change-log actions joined with '|', leaving out Open and Close; with no other entries
        // the query gives an empty string rather than NULL.
        return queryText(path, "select ifnull(group_concat(action, '|'), '') from log where action not in ('Open','Close')");
    }
    // A file path below the test folder, as an item's source name.
    std::string source(const std::string& relative) const { return dir.file("pc/" + relative); }

    TempDir dir;
    std::string path = dir.file("v.ddb");
    ProgramFolders folders{dir.file("Arkelon")};
    MainState state;
    VaultHooks hooks;
    ScriptedPrompts prompts;
    ScriptedProgress progress;
    RecordingSpeech speech;
    // Built from state.vault, prompts, progress, folders, hooks and state.filters, all declared
    // above, so they exist when services is made.
    ListServices services{state.vault, prompts, progress, folders, hooks, {}, state.filters};
    // speech is declared before this line, so the context receives a built object.
    ItemCommandContext context{state, services, speech};
    RecordingApps apps;
    RecordingResultLog resultLog;
};

}  // namespace arkelon::test
