// arkelon-cli load and find through the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli_fixture.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

// Every test starts from a created empty vault and a tree that mixes files which should match with
// files that must be passed over.
class CliSearchTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        // Both old and Old exist, so an exclude of pics/old/ can be seen to drop o.jpg while
        // leaving Old/keep.jpg in.
        for (const char* folder : {"tree/pics/old", "tree/pics/Old", "tree/docs"}) fs::create_directories(dir.file(folder));
        // a.JPG has an upper-case extension, so a --types list in either case must still pick it
        // up.
        dir.write("tree/pics/a.JPG", std::string(3000, 'a'));
        dir.write("tree/pics/small.jpg", "s");
        dir.write("tree/pics/old/o.jpg", std::string(3000, 'o'));
        dir.write("tree/pics/Old/keep.jpg", std::string(3000, 'k'));
        dir.write("tree/docs/r.txt", std::string(3000, 'r'));
        ::mkfifo(dir.file("tree/pics/pipe.jpg").c_str(), 0600);
        // The link from docs back to tree makes a cycle the search must get through, and it also
        // gives a second path to every file.
        fs::create_directory_symlink(dir.file("tree"), dir.file("tree/docs/loop"));
        ASSERT_EQ(cli({"create", vault}).status, 0);
    }

    // Sorting makes each expectation one exact comma-joined string, and an empty vault gives the
    // empty result the refusal test expects.
    std::string storedNames() {
        return test::queryText(vault, "select group_concat(shortname, ',') from (select shortname from vault order by shortname)");
    }
};

TEST_F(CliSearchTest, LoadStoresWhatTheCriteriaFind) {
    // small.jpg falls under --min-size 2, the exclude drops o.jpg, and the expected names show
    // a.JPG stored under the short name a.jpg.
    const CliRun run = cli({"load", vault, dir.file("tree"), "--types", "jpg", "--min-size", "2", "--exclude",
                            dir.file("tree/pics/old/"), "--description", "pictures"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(storedNames(), "a.jpg,keep.jpg");
    EXPECT_NE(run.err.find("Loaded 2, unchanged 0, failed 0."), std::string::npos) << run.err;
    EXPECT_EQ(test::queryText(vault, "select group_concat(distinct keyword) from vault"), "pictures");

    // Adding one byte gives keep.jpg new content, so the second load stores revision 2 of it while
    // a.JPG counts as unchanged.
    dir.write("tree/pics/Old/keep.jpg", std::string(3001, 'k'));
    // This exclude reaches old through the loop link and must still keep o.jpg out; otherwise
    // Loaded would be 2.
    const CliRun again = cli({"load", vault, dir.file("tree"), "--types", "JPG", "--min-size", "2", "--exclude",
                              dir.file("tree/docs/loop/pics/old")});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("Unable to add: a.JPG. Vault's copy is identical."), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("Loaded 1, unchanged 1, failed 0."), std::string::npos) << again.err;
    EXPECT_EQ(test::queryText(vault, "select max(revision) from vault where shortname='keep.jpg'"), "2");
}

TEST_F(CliSearchTest, LoadOfTheVaultsOwnFolderLeavesTheVaultOut) {
    // Only r.txt lies under a path matching /tree/docs.
    const CliRun run = cli({"load", vault, dir.path(), "--name", "/tree/docs"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(storedNames(), "r.txt");
    // The vault and any file next to it whose name starts v.ddb must be skipped, even though they
    // sit in the folder being loaded.
    const CliRun all = cli({"load", vault, dir.path(), "--max-size", "100"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(test::queryText(vault, "select count() from vault where shortname like 'v.ddb%'"), "0");
    // If no file falls inside the date window, the tool reports that nothing was found but still
    // ends with status 0.
    const CliRun none = cli({"load", vault, dir.file("tree"), "--since", "2001-01-01", "--until", "2001-12-31"});
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.err.find("No files were found."), std::string::npos);
}

TEST_F(CliSearchTest, LoadStoresEmptyFilesWithEmptyContentThatExtractsAsEmpty) {
    dir.write("tree/docs/blank.txt", "");
    dir.write("tree/pics/blank.jpg", "");
    const CliRun run = cli({"load", vault, dir.file("tree"), "--name", "blank"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(storedNames(), "blank.jpg,blank.txt");
    // The .txt file is stored with type zip while the .jpg keeps jpg, and both have a checksum and
    // a size of 0.
    EXPECT_EQ(test::queryText(vault, "select group_concat(type || ':' || checksum || ':' || regsize, ',') from "
                                     "(select * from vault order by shortname)"),
              "jpg:0:0,zip:0:0");
    for (const char* name : {"tree/docs/blank.txt", "tree/pics/blank.jpg"}) {
        SCOPED_TRACE(name);
        // On the second pass the folder already exists, and std::filesystem::create_directory then
        // returns false without throwing.
        fs::create_directory(dir.file("out"));
        // Each empty item has to come back as a zero-byte file rather than be skipped.
        const CliRun extract = cli({"extract", vault, dir.file(name), "--to", dir.file("out"), "--force"});
        EXPECT_EQ(extract.status, 0) << extract.err;
        const std::string back = dir.file("out/" + fs::path(name).filename().string());
        ASSERT_TRUE(fs::exists(back));
        EXPECT_EQ(fs::file_size(back), 0u);
    }
    // Empty content is recognised as stored already, like any other.
    const CliRun again = cli({"load", vault, dir.file("tree"), "--name", "blank"});
    EXPECT_NE(again.err.find("Loaded 0, unchanged 2, failed 0."), std::string::npos) << again.err;
    EXPECT_EQ(storedNames(), "blank.jpg,blank.txt");
}

TEST_F(CliSearchTest, LoadRefusesCriteriaTheWindowWouldRefuse) {
    // Each option set must be refused as a usage error, for example an empty type after the comma,
    // a type with a space, a day that does not exist, or a since after its until.
    const std::vector<std::vector<std::string>> cases = {
        {"--types", "jpg,"},          {"--types", "jp g"},      {"--since", "2007-02-30"},
        {"--since", "2008-01-01", "--until", "2007-12-31"},     {"--min-size", "0"},
        {"--max-size", "100001"},     {"--min-size", "1", "--max-size", "9"},
        {"--name", "sixteen-chars-xx"}, {"--name", ""},
    };
    for (const auto& options : cases) {
        std::vector<std::string> arguments{"load", vault, dir.file("tree")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const CliRun run = cli(arguments);
        // Every case has at least two elements, so options[1] is always valid for the label.
        EXPECT_EQ(run.status, 2) << options[0] << " " << options[1];
    }
    // No refused case may store anything, so the checks must run before any search or load.
    EXPECT_EQ(storedNames(), "");
}

TEST_F(CliSearchTest, FindListsWhatTheWindowFindsLiterallyInAnyCase) {
    // The fields used are the name, revision, category, description and label; the listing prints
    // the file name, description, label, category, revision and then the full name.
    test::insertItems(vault, {{"/d/Äpfel.txt", 1, "x", 1, "fruit", "apples", "none"},
                              {"/d/Äpfel.txt", 2, "x", 1, "fruit", "apples", "none"},
                              {"/d/rate_1.xls", 1, "x", 1, "none", "50% off", "none"},
                              {"/d/r1.xls", 1, "x", 1, "none", "plain", "Urgent"}});
    // äP matches Äpfel whatever the case, including the non-ASCII letter, and both revisions are
    // listed with the newest first.
    const CliRun fruit = cli({"find", vault, "äP"});
    EXPECT_EQ(fruit.status, 0) << fruit.err;
    EXPECT_EQ(fruit.out, "Äpfel.txt\tapples\tnone\tfruit\t2\t/d/Äpfel.txt\nÄpfel.txt\tapples\tnone\tfruit\t1\t/d/Äpfel.txt\n");
    // _ is taken literally, not as a one-character wildcard, so r1.xls must not match.
    EXPECT_EQ(cli({"find", vault, "_1"}).out.find("r1.xls"), std::string::npos);
    // % is literal too, so 0% matches only through the description 50% off.
    EXPECT_NE(cli({"find", vault, "0%"}).out.find("rate_1.xls"), std::string::npos);
    // The label Urgent is found from URGENT, and --json prints the same fields as named keys.
    const CliRun json = cli({"find", vault, "URGENT", "--json"});
    EXPECT_EQ(json.out,
              "[\n  {\"name\": \"/d/r1.xls\", \"file\": \"r1.xls\", \"revision\": 1, \"description\": \"plain\", "
              "\"label\": \"Urgent\", \"category\": \"none\"}\n]\n");
    // No match gives an empty JSON array, not empty output.
    EXPECT_EQ(cli({"find", vault, "zz", "--json"}).out, "[]\n");
    // Search terms of one character and of 91 characters are both refused with status 2.
    EXPECT_EQ(cli({"find", vault, "a"}).status, 2);
    EXPECT_EQ(cli({"find", vault, std::string(91, 'a')}).status, 2);
}

}  // namespace
}  // namespace arkelon
