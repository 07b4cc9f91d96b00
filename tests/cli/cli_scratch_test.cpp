// Runs of the real tool side by side keep their scratch files apart, leave none behind, and
// tidy what killed runs left. The tool runs from a copy in the test's folder, so its Temp
// folder is the test's own.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "core/common/scratch_folder.h"
#include "core/ops/item_write.h"
#include "core/ports/progress.h"
#include "core/store/connection.h"
#include "core/store/item_key.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

using test::CliRun;

constexpr int kEntries = 40;

std::string entryBytes(char archive, int entry) {
    return std::string(1, archive) + "-" + std::to_string(entry) + "-" + std::string(60000 + entry, archive);
}

// Entries named alike in every archive, with bytes of their own.
void writeZip(const std::string& path, char archive) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    std::vector<std::string> kept;
    kept.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        kept.push_back(entryBytes(archive, i));
        zip_source_t* source = zip_source_buffer(zip, kept.back().data(), kept.back().size(), 0);
        ASSERT_GE(zip_file_add(zip, ("f" + std::to_string(i) + ".txt").c_str(), source, 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Every file below `folder`, folders too.
std::vector<std::string> allBelow(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        found.push_back(it->path().string());
    return found;
}

class CliScratchTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        fs::create_directory(dir.file("bin"));
        fs::copy_file(ARKELON_CLI_PATH, tool.program);
    }

    CliRun run(const std::vector<std::string>& arguments) { return cli(arguments, tool); }

    // The content of the newest revision of `name`, as it is written out.
    std::string stored(const std::string& vaultPath, const std::string& name) {
        Connection connection;
        if (!connection.openReadOnly(vaultPath)) return "(no vault)";
        const std::string out = dir.file("out-" + std::to_string(++written_));
        NullProgress quiet;
        if (!writeItemToFile(connection.get(), ItemKey{name, 1}, out, quiet)) return "(not written)";
        return dir.read(fs::path(out).filename().string());
    }

    test::ChildSettings tool{dir.file("bin/arkelon-cli")};
    std::string temp = dir.file("bin/Temp") + "/";
    int written_ = 0;
};

TEST_F(CliScratchTest, TwoImportsAtOnceEachStoreTheirOwnArchivesBytes) {
    writeZip(dir.file("a.zip"), 'a');
    writeZip(dir.file("b.zip"), 'b');
    // Each pair of runs overlaps differently: a few pairs make a clash all but certain.
    for (int pair = 0; pair < 3; ++pair) {
        const std::string tag = std::to_string(pair) + ".ddb";
        for (const char* archive : {"a", "b"}) ASSERT_EQ(run({"create", dir.file(archive + tag)}).status, 0);
        CliRun first, second;
        std::thread other([&] { second = run({"import", dir.file("b" + tag), dir.file("b.zip")}); });
        first = run({"import", dir.file("a" + tag), dir.file("a.zip")});
        other.join();
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(second.status, 0) << second.err;
        int wrong = 0;
        for (const char archive : {'a', 'b'}) {
            const std::string vaultPath = dir.file(archive + tag);
            EXPECT_EQ(test::queryText(vaultPath, "select count() from vault"), std::to_string(kEntries));
            for (int i = 0; i < kEntries; ++i) {
                // Stored under the name Temp gives them, whichever folder the run extracted into.
                const std::string name = temp + "f" + std::to_string(i) + ".txt";
                if (stored(vaultPath, name) != entryBytes(archive, i)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << pair;
        EXPECT_EQ(allBelow(temp), std::vector<std::string>{}) << pair;
    }
}

TEST_F(CliScratchTest, ASecureVaultsItemIsNeverLeftInTemp) {
    const std::string plain = dir.file("s.ddb");
    ASSERT_EQ(run({"create", plain}).status, 0);
    dir.write("secret.txt", "the secret words\n");
    ASSERT_EQ(run({"add", plain, dir.file("secret.txt")}).status, 0);
    fs::remove(dir.file("secret.txt"));
    dir.write("key", "Secure0Key1\n");
    ASSERT_EQ(run({"encrypt", plain, "--key-file", "key"}).status, 0);
    const std::string secure = plain + "s";
    const CliRun shared = run({"share", secure, "out.zip", "secret.txt", "--zip", "--key-file", "key"});
    EXPECT_EQ(shared.status, 0) << shared.err;
    EXPECT_TRUE(fs::exists(dir.file("out.zip")));
    EXPECT_EQ(allBelow(temp), std::vector<std::string>{});
    const CliRun failed = run({"share", secure, "absent/out.zip", "secret.txt", "--zip", "--key-file", "key"});
    EXPECT_EQ(failed.status, 1) << failed.err;
    EXPECT_EQ(allBelow(temp), std::vector<std::string>{});
}

TEST_F(CliScratchTest, ARunRemovesWhatKilledRunsLeftAndNeverTheFoldersOfLiveOnes) {
    writeZip(dir.file("a.zip"), 'a');
    ASSERT_EQ(run({"create", dir.file("a.ddb")}).status, 0);
    // A live run: this process holds its folder.
    const ScratchFolder live(temp);
    std::ofstream(live.path() + "f1.txt") << "in use";
    // What a run killed outright left: no process holds it.
    const std::string killed = temp + "run-" + std::to_string(::getpid()) + "-Kd3xYz/";
    fs::create_directories(killed + "docs");
    std::ofstream(killed + "docs/f1.txt") << "left behind";
    const CliRun imported = run({"import", dir.file("a.ddb"), dir.file("a.zip"), "f1.txt"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_EQ(allBelow(temp), (std::vector<std::string>{live.path().substr(0, live.path().size() - 1),
                                                        live.path() + "f1.txt"}));
    EXPECT_EQ(dir.read(fs::relative(live.path() + "f1.txt", dir.path()).string()), "in use");
}

TEST_F(CliScratchTest, RestoreRemovesTheStaleTemporaryFileAKilledRestoreLeft) {
    ASSERT_EQ(run({"create", vault}).status, 0);
    dir.write("docs/report.txt", "stored words");
    ASSERT_EQ(run({"add", vault, dir.file("docs/report.txt")}).status, 0);
    // As a restore killed in the middle of writing leaves it: our name, owner-only, unlocked.
    const std::string ours = dir.file("docs/.report.txt.Q7fLmZ");
    const std::string foreign = dir.file("docs/.report.txt.bak");
    for (const std::string& path : {ours, foreign}) {
        std::ofstream(path) << "half";
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
    const CliRun restored = run({"restore", vault, "--force"});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_EQ(dir.read("docs/report.txt"), "stored words");
}

}  // namespace
}  // namespace arkelon
