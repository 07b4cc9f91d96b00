// --committed: add and sync name each revision the vault now holds, and only those.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "cli_fixture.h"

namespace arkelon {
namespace {

class CliCommittedTest : public ::testing::Test, public test::CliFixture {
protected:
    // The inputs are two ordinary files, an empty file and a named pipe, so not every path given
    // to add ends up as a revision.
    void SetUp() override {
        dir.write("a.txt", "alpha");
        dir.write("b.txt", "beta");
        dir.write("empty.txt", "");
        ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
        ASSERT_EQ(cli({"create", vault}).status, 0);
    }

    // The "Committed:" lines of the output, sorted: workers finish in any order.
    static std::vector<std::string> committedLines(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("Committed: ")) lines.push_back(line);
        // Sorting makes the comparison independent of which worker finished first.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // The expected line for a given revision of a file, with the file's full path.
    std::string committed(int revision, const std::string& relative) const {
        return "Committed: " + std::to_string(revision) + " " + dir.file(relative);
    }
};

TEST_F(CliCommittedTest, AddNamesEachStoredRevisionAndNothingElse) {
    const test::CliRun first = cli({"add", vault, "a.txt", "b.txt", "empty.txt", "pipe", "--committed", "--jobs", "2"});
    // Status is 1, and only a.txt and b.txt are named: neither empty.txt nor the pipe appears as
    // committed.
    EXPECT_EQ(first.status, 1) << first.err;
    EXPECT_EQ(committedLines(first.out), (std::vector<std::string>{committed(1, "a.txt"), committed(1, "b.txt")}));

    dir.write("a.txt", "alpha, changed");
    // Only a.txt changed, so only its revision 2 is named and the unchanged b.txt is not.
    const test::CliRun second = cli({"add", vault, "a.txt", "b.txt", "--committed"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(committedLines(second.out), (std::vector<std::string>{committed(2, "a.txt")}));

    dir.write("b.txt", "beta, changed");
    // Without --committed, add prints nothing on stdout.
    const test::CliRun quiet = cli({"add", vault, "b.txt"});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
}

TEST_F(CliCommittedTest, SyncNamesTheNewRevisionsBeforeItsResultLines) {
    ASSERT_EQ(cli({"add", vault, "a.txt", "b.txt"}).status, 0);
    dir.write("b.txt", "beta, changed");
    const test::CliRun run = cli({"sync", vault, "--committed"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The Committed line comes first, before the sync's heading and its per-file results.
    EXPECT_EQ(run.out, committed(2, "b.txt") + "\nSynchronize Vault: " + vault + "\nUp to date: " + dir.file("a.txt") +
                           "\nAdded as Revision 2: " + dir.file("b.txt") + "\n");

    // With nothing changed, a second sync names no revision.
    const test::CliRun again = cli({"sync", vault, "--committed"});
    EXPECT_EQ(committedLines(again.out), std::vector<std::string>{});
}

}  // namespace
}  // namespace arkelon
