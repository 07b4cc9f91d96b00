// The storage engine on real vault files: what it stores, what it reports, and that the two
// always agree, whatever the number of workers, the batch sizes or the way a run ends.
#include "core/ops/store_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "core/common/file_bytes.h"
#include "core/crypto/cipher_vfs.h"
#include "core/crypto/vault_encryption.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/reason_text.h"
#include "core/store/connection.h"
#include "core/store/item_insert.h"
#include "core/store/statement.h"
#include "engine_fixture.h"
#include "support/child_deadline.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each engine run, and each child process, gets this long before the test counts it as hung, so a
// run that never ends fails instead of blocking the suite.
constexpr auto kDeadline = 60s;

// Each world owns a temporary folder, an empty vault in it and 48 sample files under "files".
// Tests that need a fresh vault between configurations rewrite vaultPath and keep the same world,
// so the sample files stay identical.
struct EngineWorld {
    // The body runs after every member is initialised, so vaultPath already names a file inside
    // dir when the empty vault is written.
    EngineWorld() { test::writeEmptyVault(vaultPath); }

    // With an allowance of one byte every file travels alone, so a charge left unreleased
    // would stop the run.
    StoreEngineSettings settings(unsigned workers, uint64_t bytesInFlight = uint64_t{256} << 20) const {
        // Only these fields are set; callers change batchBytes, batchAge or vaultPath on the
        // returned copy. The default allowance is 256 << 20 = 268,435,456 bytes.
        StoreEngineSettings chosen;
        chosen.vaultPath = vaultPath;
        chosen.compressionFilters = test::kSampleFilters;
        chosen.workers = workers;
        chosen.bytesInFlight = bytesInFlight;
        return chosen;
    }

    // Runs the engine to its end; every request is reported exactly once.
    std::map<size_t, StoreFileResult> run(const StoreEngineSettings& chosen,
                                          const std::vector<std::string>& paths) const {
        // runEngineWithin gives an empty optional when the run does not finish within kDeadline.
        // value_or then yields an empty list, so the loop sees no reports instead of dereferencing
        // nothing.
        const auto reports = test::runEngineWithin(kDeadline, {chosen, test::requestsFor(paths)});
        EXPECT_TRUE(reports) << "the engine did not finish";
        std::map<size_t, StoreFileResult> byIndex;
        for (const StoreReport& report : reports.value_or(std::vector<StoreReport>{}))
            EXPECT_TRUE(byIndex.emplace(report.index, report.result).second) << "reported twice: " << report.index;
        // The count is compared only for a finished run; a hung run has already failed, and an
        // empty map would only add a second failure.
        if (reports) {
            EXPECT_EQ(byIndex.size(), paths.size());
        }
        // Keyed by request index, so callers look reports up by position in paths whatever order
        // the workers finished in.
        return byIndex;
    }

    // Builds the path only, whether or not the file exists; the refusal test uses it for empty,
    // missing, pipe and folder entries.
    std::string file(const std::string& name) const { return dir.file("files/" + name); }

    // Declaration order matters: dir must be built before vaultPath and samples, which both take
    // paths from it.
    test::TempDir dir;
    std::string vaultPath = dir.file("v.ddb");
    std::vector<std::string> samples = test::writeSampleFiles(dir.file("files"), 48);
};

int64_t fileLength(const std::string& path) { return static_cast<int64_t>(std::filesystem::file_size(path)); }

// Builds the reference rows: stores every path with storeFile on a separate vault, through one
// connection and without the engine, and returns that vault's rows. Every file is expected back as
// Stored.
std::vector<std::string> storedOneByOne(const std::vector<std::string>& paths) {
    test::TempDir dir;
    test::writeEmptyVault(dir.file("one.ddb"));
    Connection connection;
    EXPECT_TRUE(connection.open(dir.file("one.ddb")));
    for (const StoreRequest& request : test::requestsFor(paths))
        EXPECT_EQ(storeFile(connection.get(), request.path,
                            {request.description, request.category, test::kSampleFilters})
                      .status,
                  StoreStatus::Stored);
    return test::vaultRows(dir.file("one.ddb"));
}

// One engine configuration under test: worker count, batch size limit in bytes, how long a batch
// may wait, and the bytes allowed in flight.
struct Shape {
    const char* what;
    unsigned workers;
    uint64_t batchBytes;
    std::chrono::milliseconds batchAge;
    uint64_t bytesInFlight;
};

// A batchBytes of 1 is what the rows name a commit per file, and a batchAge of 0ms is what they
// name batches that age at once. The last row pairs 20000-byte batches with a 40000-byte
// allowance.
const Shape kShapes[] = {
    {"one worker, default batches", 1, uint64_t{64} << 20, 500ms, uint64_t{256} << 20},
    {"four workers, default batches", 4, uint64_t{64} << 20, 500ms, uint64_t{256} << 20},
    {"one worker, a commit per file", 1, 1, 500ms, uint64_t{256} << 20},
    {"four workers, a commit per file", 4, 1, 500ms, uint64_t{256} << 20},
    {"four workers, batches that age at once", 4, uint64_t{64} << 20, 0ms, uint64_t{256} << 20},
    // Every file is above the allowance: each travels alone, none waits forever.
    {"eight workers, an allowance below every file", 8, 1, 500ms, 1},
    {"eight workers, an allowance of a few files", 8, 20000, 500ms, 40000},
};

TEST(StoreEngine, StoresEveryFileOnceWithTheRowsOfAStoreOneByOne) {
    EngineWorld world;
    // The reference is built once, before any engine run; the assert checks that it stored every
    // sample.
    const std::vector<std::string> expected = storedOneByOne(world.samples);
    ASSERT_EQ(expected.size(), world.samples.size());
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        // Resetting the vault per configuration means every file starts again at revision 1.
        test::writeEmptyVault(world.vaultPath);
        StoreEngineSettings chosen = world.settings(shape.workers, shape.bytesInFlight);
        chosen.batchBytes = shape.batchBytes;
        chosen.batchAge = shape.batchAge;
        const auto reports = world.run(chosen, world.samples);
        for (const auto& [index, result] : reports) {
            SCOPED_TRACE(world.samples[index]);
            EXPECT_EQ(result.status, StoreStatus::Stored) << plainText(result.reason);
            // Revision 1 because the vault is empty; regsize must equal the file's length on disk
            // and date its modifiedDateText.
            EXPECT_EQ(result.revision, 1);
            EXPECT_EQ(result.regsize, fileLength(world.samples[index]));
            EXPECT_EQ(result.date, modifiedDateText(world.samples[index]));
        }
        // Equal row lists mean the engine wrote the same columns as storeFile, whatever the number
        // of workers or the batching.
        EXPECT_EQ(test::vaultRows(world.vaultPath), expected);
        EXPECT_EQ(test::integrityOf(world.vaultPath), "ok");
    }
}

TEST(StoreEngine, ASecondRunFindsUnchangedFilesAndStoresAChangedOneAsTheNextRevision) {
    // An allowance of 1 byte makes each file travel alone, so the check runs both with batching
    // and without it.
    for (const uint64_t allowance : {uint64_t{256} << 20, uint64_t{1}}) {
        SCOPED_TRACE(std::to_string(allowance) + " bytes in flight");
        EngineWorld world;
        world.run(world.settings(4, allowance), world.samples);
        const std::string changed = world.samples[5];
        // Appending a line makes sample 5 differ from its stored revision 1, so only that file
        // should get a new row.
        std::ofstream(changed, std::ios::app) << "one more line\n";
        // Snapshot taken between the runs, to compare against the rows after the second run.
        const std::vector<std::string> before = test::vaultRows(world.vaultPath);

        const auto reports = world.run(world.settings(4, allowance), world.samples);
        for (const auto& [index, result] : reports) {
            const std::string& path = world.samples[index];
            SCOPED_TRACE(path);
            if (path == changed) {
                EXPECT_EQ(result.status, StoreStatus::Stored);
                EXPECT_EQ(result.revision, 2);
            } else {
                EXPECT_EQ(result.status, StoreStatus::Unchanged);
                EXPECT_EQ(result.revision, 1);
                EXPECT_EQ(result.reason.headline,
                          "Revision #1 of " + fs::path(path).filename().string() + " is exactly the same.");
            }
        }
        const std::vector<std::string> after = test::vaultRows(world.vaultPath);
        // Exactly one row is added. std::includes needs both ranges sorted, so this check relies
        // on vaultRows returning sorted rows.
        EXPECT_EQ(after.size(), before.size() + 1);
        EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
    }
}

TEST(StoreEngine, RefusedFilesComeBackWithTheirReasonAndAddNothing) {
    EngineWorld world;
    // A zero-length file.
    std::ofstream(world.file("empty.txt")).flush();
    // A named pipe, which exists but is not a regular file.
    ASSERT_EQ(::mkfifo(world.file("pipe.txt").c_str(), 0644), 0);
    std::filesystem::create_directory(world.file("folder"));
    // Expected outcome of each bad path: the reason as plainText renders it, and readError, which
    // is 0 for the empty file, ENOENT for the missing one and kNotRegularFile for the pipe and the
    // folder.
    struct Refusal {
        std::string path;
        std::string shown;
        int readError;
    };
    const Refusal refusals[] = {
        {world.file("empty.txt"), "File is empty: empty.txt.", 0},
        {world.file("gone.txt"), "Unable to read file: gone.txt.\nError: No such file or directory", ENOENT},
        {world.file("pipe.txt"), "Unable to read file: pipe.txt.\nError: Not a regular file", kNotRegularFile},
        {world.file("folder"), "Unable to read file: folder.\nError: Not a regular file", kNotRegularFile},
    };
    // Sample 0 goes first, so the good file is index 0 and refusal k is reported at index k + 1.
    std::vector<std::string> paths{world.samples[0]};
    for (const Refusal& refusal : refusals) paths.push_back(refusal.path);

    for (const uint64_t allowance : {uint64_t{256} << 20, uint64_t{1}}) {
        SCOPED_TRACE(std::to_string(allowance) + " bytes in flight");
        // Only the vault is reset between allowances; the pipe, folder and empty file stay in
        // place.
        test::writeEmptyVault(world.vaultPath);
        const auto reports = world.run(world.settings(4, allowance), paths);
        ASSERT_EQ(reports.size(), paths.size());
        EXPECT_EQ(reports.at(0).status, StoreStatus::Stored);
        for (size_t k = 0; k < std::size(refusals); ++k) {
            SCOPED_TRACE(refusals[k].path);
            const StoreFileResult& result = reports.at(k + 1);
            EXPECT_EQ(result.status, StoreStatus::Refused);
            EXPECT_EQ(plainText(result.reason), refusals[k].shown);
            EXPECT_EQ(result.readError, refusals[k].readError);
        }
        // Only sample 0 gave a row; the refusals added none.
        EXPECT_EQ(test::vaultRows(world.vaultPath).size(), 1u);
    }
}

// What the vault holds agrees with the reports: a file reported stored is there with its
// checksum, any other file is not.
void expectReportsMatchTheVault(const EngineWorld& world, const std::map<size_t, StoreFileResult>& reports,
                                const std::vector<std::string>& paths) {
    std::set<std::string> inVault;
    // A row's name is everything before the first '|'. With no '|', find returns npos and substr
    // keeps the whole row.
    for (const std::string& row : test::vaultRows(world.vaultPath)) inVault.insert(row.substr(0, row.find('|')));
    for (const auto& [index, result] : reports) {
        SCOPED_TRACE(paths[index] + ": " + plainText(result.reason));
        // Stored must mean exactly one row with that name; any other status means none.
        EXPECT_EQ(inVault.count(paths[index]), result.status == StoreStatus::Stored ? 1u : 0u);
    }
    EXPECT_EQ(test::integrityOf(world.vaultPath), "ok");
}

TEST(StoreEngine, AWriterThatCannotWriteReportsEveryFileFailedAndStoresNothing) {
    struct Blocked {
        const char* what;
        void (*block)(const EngineWorld&);
        const char* detail;
    };
    const Blocked cases[] = {
        {"a read-only vault file", [](const EngineWorld& w) { ::chmod(w.vaultPath.c_str(), 0444); },
         "attempt to write a readonly database"},
        {"no vault file", [](const EngineWorld& w) { std::filesystem::remove(w.vaultPath); },
         "Error: The vault could not be opened"},
    };
    for (const Blocked& blocked : cases) {
        SCOPED_TRACE(blocked.what);
        EngineWorld world;
        blocked.block(world);
        // Three workers share the one writer, so every request ends Failed even though none of
        // them could be written.
        const auto reports = world.run(world.settings(3), world.samples);
        for (const auto& [index, result] : reports) {
            EXPECT_EQ(result.status, StoreStatus::Failed);
            const std::string name = fs::path(world.samples[index]).filename().string();
            EXPECT_EQ(result.reason.headline, "Unable to add: " + name + ".");
            EXPECT_NE(result.reason.detail.find(blocked.detail), std::string::npos) << result.reason.detail;
        }
        // When the vault was removed there is nothing to count, so the row check is skipped.
        if (std::filesystem::exists(world.vaultPath)) {
            EXPECT_EQ(test::vaultRows(world.vaultPath).size(), 0u);
        }
    }
}

// A failed insert in the middle of a batch: one that only undoes itself, and one that ends the
// whole transaction as a full disk or an I/O error does.
TEST(StoreEngine, AFileThatFailsInABatchLeavesEveryOtherReportTrue) {
    // A refusal case: a trigger that rejects the fourth file, and the status expected for the
    // three files before it in the same batch.
    struct Refusing {
        const char* what;
        const char* trigger;
        // What became of the files the batch held before the failure.
        StoreStatus earlier;
    };
    // In SQLite, RAISE(ABORT) undoes only the failing statement, while RAISE(ROLLBACK) rolls back
    // the whole open transaction. That difference is why the earlier files end Stored in one case
    // and Failed in the other.
    const Refusing cases[] = {
        {"the insert alone is undone",
         "create trigger refuse before insert on vault when new.name like '%f003%' "
         "begin select raise(abort, 'no room'); end",
         StoreStatus::Stored},
        {"the whole transaction is undone",
         "create trigger refuse before insert on vault when new.name like '%f003%' "
         "begin select raise(rollback, 'no room'); end",
         StoreStatus::Failed},
    };
    for (const Refusing& refusing : cases) {
        SCOPED_TRACE(refusing.what);
        EngineWorld world;
        {
            Connection connection;
            ASSERT_TRUE(connection.open(world.vaultPath));
            ASSERT_TRUE(Statement(connection.get(), refusing.trigger).execute());
        }
        // One batch for the whole run, so the failure falls inside it.
        StoreEngineSettings chosen = world.settings(1);
        // With one worker and an hour-long batch age, the batch is not closed by age during the
        // run.
        chosen.batchAge = 1h;
        // Files of one size are taken in the order given.
        std::vector<std::string> paths;
        std::filesystem::create_directory(world.dir.file("same"));
        // Eight files f000 to f007, each 3000 bytes of one letter, so they are all the same size
        // and f003, matched by the trigger's pattern, is index 3.
        for (int k = 0; k < 8; ++k) {
            const std::string name = "same/f00" + std::to_string(k) + ".txt";
            world.dir.write(name, std::string(3000, static_cast<char>('a' + k)));
            paths.push_back(world.dir.file(name));
        }
        const auto reports = world.run(chosen, paths);
        ASSERT_EQ(reports.size(), paths.size());
        EXPECT_EQ(reports.at(3).status, StoreStatus::Failed);
        EXPECT_NE(reports.at(3).reason.detail.find("no room"), std::string::npos) << reports.at(3).reason.detail;
        for (size_t index = 0; index < 3; ++index) EXPECT_EQ(reports.at(index).status, refusing.earlier);
        // Files after the failure must be stored in both cases, so a rolled-back transaction must
        // not take them with it.
        for (size_t index = 4; index < paths.size(); ++index) EXPECT_EQ(reports.at(index).status, StoreStatus::Stored);
        expectReportsMatchTheVault(world, reports, paths);
    }
}

// A big file given last would be packed alone after all the others; it is taken first.
TEST(StoreEngine, TakesTheBiggestFilesFirst) {
    EngineWorld world;
    std::vector<std::string> paths;
    std::filesystem::create_directory(world.dir.file("sizes"));
    // Each body is the size in 'x' plus the size's digits: 103, 303, 203 and 5004 bytes. Index 3
    // is the biggest.
    for (const size_t size : {100, 300, 200, 5000}) {
        paths.push_back(world.dir.file("sizes/" + std::to_string(size) + ".txt"));
        world.dir.write("sizes/" + std::to_string(size) + ".txt", std::string(size, 'x') + std::to_string(size));
    }
    StoreEngineSettings chosen = world.settings(1);
    chosen.batchBytes = 1;
    // runEngineWithin is called directly to keep report order, which run's map would lose.
    const auto reports = test::runEngineWithin(kDeadline, {chosen, test::requestsFor(paths)});
    ASSERT_TRUE(reports);
    std::vector<size_t> order;
    for (const StoreReport& report : *reports) order.push_back(report.index);
    // The one worker may take the first file before the others are queued; never more.
    const auto big = std::find(order.begin(), order.end(), size_t{3});
    // The distance is the big file's place among reports. If it were missing, find returns end and
    // the distance is 4, which also fails.
    EXPECT_LT(big - order.begin(), 2) << "the big file came in place " << (big - order.begin());
}

TEST(StoreEngine, ACancelledRunLeavesASoundVaultHoldingExactlyTheFilesReportedStored) {
    for (const unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        EngineWorld world;
        const std::vector<std::string> paths = test::writeSampleFiles(world.dir.file("many"), 200);
        StoreEngineSettings chosen = world.settings(workers);
        chosen.batchBytes = 30000;
        // Reports stay a list here so that duplicates and order can be checked. No report may be
        // Failed even though the run ends early.
        const auto reports = test::runEngineWithin(kDeadline, {chosen, test::requestsFor(paths), 3});
        ASSERT_TRUE(reports) << "the engine did not finish";
        std::set<std::string> stored;
        std::set<size_t> reported;
        for (const StoreReport& report : *reports) {
            EXPECT_TRUE(reported.insert(report.index).second) << "reported twice: " << report.index;
            EXPECT_NE(report.result.status, StoreStatus::Failed) << plainText(report.result.reason);
            if (report.result.status == StoreStatus::Stored) stored.insert(paths[report.index]);
        }
        EXPECT_GE(stored.size(), 3u);
        std::set<std::string> inVault;
        for (const std::string& row : test::vaultRows(world.vaultPath)) {
            const std::string name = row.substr(0, row.find('|'));
            inVault.insert(name);
            // Each row must carry its file's checksum between '|' marks, tying the stored row to
            // the file's bytes.
            EXPECT_NE(row.find("|" + test::checksumOfFile(name) + "|"), std::string::npos) << row.substr(0, 80);
        }
        // The names in the vault equal the names reported Stored: nothing was written without a
        // report, and nothing reported was undone.
        EXPECT_EQ(inVault, stored);
        EXPECT_EQ(test::integrityOf(world.vaultPath), "ok");
    }
}

// While paused nothing more reaches the vault, and what did is reported; a resumed run stores
// the rest, a run cancelled while paused stores nothing more. In a child, so a pause that never
// returns fails the test.
TEST(StoreEngine, APausedRunHoldsStillUntilResumedOrCancelled) {
    for (const bool resumed : {true, false}) {
        SCOPED_TRACE(resumed ? "resumed" : "cancelled");
        EngineWorld world;
        const std::vector<std::string> paths = test::writeSampleFiles(world.dir.file("many"), 200);
        StoreEngineSettings chosen = world.settings(4);
        chosen.batchBytes = 30000;
        // The child's exit codes. Held (0) is the only passing result, and each other value names
        // the check that failed.
        enum Outcome { Held = 0, WrittenButNotReported, NotAllStored, StoredAfterTheCancel };
        // exitCodeWithin gives an empty optional when the child does not exit in time, which fails
        // the comparison with Held.
        const std::optional<int> outcome = test::exitCodeWithin(kDeadline, [&] {
            StoreEngine engine(chosen);
            for (const StoreRequest& request : test::requestsFor(paths)) engine.submit(request);
            // Closing after all submissions tells the engine no more requests come, so done() can
            // turn true once every request is handled.
            engine.close();
            size_t stored = 0;
            // Drains the reports available within wait and counts those that are Stored.
            const auto take = [&](std::chrono::milliseconds wait) {
                for (const StoreReport& report : engine.takeReports(wait))
                    if (report.result.status == StoreStatus::Stored) ++stored;
            };
            engine.pause();
            // A zero wait collects only what was already reported when the pause took effect.
            take(0ms);
            const size_t storedWhenPaused = stored;
            // Right after the pause, the vault's rows must equal the reported stores: every row
            // written has been reported.
            if (test::vaultRows(world.vaultPath).size() != stored) return WrittenButNotReported;
            if (resumed)
                engine.resume();
            else
                engine.cancel();
            while (!engine.done()) take(20ms);
            if (resumed) return stored == paths.size() ? Held : NotAllStored;
            // After a cancel, no new Stored report may arrive and the row count must still match.
            return stored == storedWhenPaused && test::vaultRows(world.vaultPath).size() == stored ? Held
                                                                                                  : StoredAfterTheCancel;
        });
        EXPECT_EQ(outcome, std::optional<int>(Held));
        EXPECT_EQ(test::integrityOf(world.vaultPath), "ok");
    }
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, so binary content and zero bytes are kept.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StoreEngine, ASecureVaultIsWrittenThroughTheCipherOnly) {
    const std::string key = "engine-test-key-42";
    EngineWorld world;
    NullProgress progress;
    ASSERT_TRUE(encryptVaultFile(world.vaultPath, key, progress).ok);
    // The encrypted vault is expected at the plain path with "s" appended.
    const std::string securePath = world.vaultPath + "s";
    // The reference comes from an unencrypted store of the same samples.
    const std::vector<std::string> expected = storedOneByOne(world.samples);

    // With the key attached to securePath, the engine's connections to that path read and write
    // through the cipher until detachVaultKey.
    ASSERT_TRUE(attachVaultKey(securePath, key));
    StoreEngineSettings chosen = world.settings(4);
    chosen.vaultPath = securePath;
    chosen.batchBytes = 50000;
    world.run(chosen, world.samples);
    EXPECT_EQ(test::vaultRows(securePath), expected);
    EXPECT_EQ(test::integrityOf(securePath), "ok");
    detachVaultKey(securePath);

    const std::string onDisk = bytesOf(securePath);
    // The raw file must contain neither the sample marker nor SQLite's standard header text, so no
    // page was written unencrypted.
    EXPECT_EQ(onDisk.find(test::kClearMarker), std::string::npos);
    EXPECT_EQ(onDisk.find("SQLite format 3"), std::string::npos);
    // With the key detached, the file no longer reads as a sound database.
    EXPECT_EQ(test::integrityOf(securePath).find("ok"), std::string::npos);
}

}  // namespace
}  // namespace arkelon
