// report through the real tool: the document on standard output or in a file, read back by
// a real parser.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_fixture.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using test::CliRun;

// Two rows are put in directly, without the tool: the first description holds XML's special
// characters and quotes, the second holds multibyte UTF-8 text ending in a control byte.
class CliReportTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        test::writeEmptyVault(vault);
        test::insertItems(vault, {{"/docs/a.txt", 1, "x", 5, "Work", "R&D <b>x</b> \"q\" 'a'", "red"},
                                  {"/docs/b.txt", 1, "x", 7, "none", std::string("caf\xC3\xA9 \xE2\x80\x99 \xC2\xA9\x01", 13), "none"}});
    }
};

// The output is saved and parsed by Python's ElementTree; one line per item of tag=text pairs
// shows whether every text survives escaping.
TEST_F(CliReportTest, XmlOnStandardOutputParsesAndKeepsTheTexts) {
    const CliRun run = cli({"report", vault, "--xml", "--category", "--label"});
    ASSERT_EQ(run.status, 0) << run.err;
    dir.write("out.xml", run.out);
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "for item in E.parse(sys.argv[1]).getroot():\n"
        "    print('|'.join(f.tag + '=' + (f.text or '') for f in item))\n";
    const test::ProgramRun parsed = test::runProgram("/usr/bin/python3", {"-c", script, dir.file("out.xml")}, dir.path());
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    // The trailing control byte, which XML 1.0 cannot carry, comes back as the literal text
    // _x0001_.
    EXPECT_EQ(parsed.out,
              "NAME=a.txt|DESCRIPTION=R&D <b>x</b> \"q\" 'a'|DATE=2026-12-16 10-00-00|REVISION=1|CATEGORY=Work|LABEL=red|"
              "SIZE=5B\n"
              "NAME=b.txt|DESCRIPTION=caf\xC3\xA9 \xE2\x80\x99 \xC2\xA9_x0001_|DATE=2026-12-16 10-00-00|REVISION=1|"
              "CATEGORY=none|LABEL=none|SIZE=7B\n");
}

TEST_F(CliReportTest, HtmlLogGoesToTheFileAndAFailedWriteFails) {
    const CliRun written = cli({"report", vault, "--html", "--log", "-o", dir.file("log.html")});
    ASSERT_EQ(written.status, 0) << written.err;
    // xmllint must accept the file as HTML, and the title shows that the log report was written.
    EXPECT_EQ(test::runProgram("/usr/bin/xmllint", {"--html", "--noout", dir.file("log.html")}, dir.path()).status, 0);
    EXPECT_NE(dir.read("log.html").find("<TITLE>Vault Log</TITLE>"), std::string::npos);

    // A missing parent folder means the file cannot be created, so the command fails with status
    // 1.
    const CliRun failed = cli({"report", vault, "--html", "-o", dir.file("no/such/folder/r.html")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("Unable to create " + dir.file("no/such/folder/r.html")), std::string::npos) << failed.err;
}

TEST_F(CliReportTest, NeverReplacesAVaultAndOtherFilesOnlyWithForce) {
    namespace fs = std::filesystem;
    dir.write("old.ddbs", "a secure vault");
    dir.write("kept.html", "kept");
    // page.html points at the vault, so it is refused even with --force; notes.txt is refused
    // because its target carries a vault extension.
    fs::create_symlink(vault, dir.file("page.html"));
    fs::create_symlink(dir.file("old.ddbs"), dir.file("notes.txt"));
    const std::string before = dir.read("v.ddb");
    const struct {
        std::string output;
        bool force;
        std::string says;
    } cases[] = {
        {vault, true, "-o: " + vault + " is the vault itself; a report never replaces it."},
        {"./v.ddb", false, "-o: ./v.ddb is the vault itself; a report never replaces it."},
        {"page.html", true, "-o: page.html is the vault itself; a report never replaces it."},
        {"new.ddb", false, "-o: new.ddb is a vault's name (.ddb, .ddbs); a report is never written there."},
        {"old.ddbs", true, "-o: old.ddbs is a vault's name (.ddb, .ddbs); a report is never written there."},
        {"notes.txt", true, "-o: notes.txt is a vault's name (.ddb, .ddbs); a report is never written there."},
        {"kept.html", false, "kept.html exists; add --force to replace it."},
    };
    // Each case must be refused with exactly its message, whether or not --force is given.
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"report", vault, "--html", "-o", c.output};
        if (c.force) arguments.push_back("--force");
        const CliRun refused = cli(arguments);
        EXPECT_EQ(refused.status, 1) << c.output;
        EXPECT_EQ(refused.err, "arkelon-cli: " + c.says + "\n");
    }
    // No refusal may have touched any file, and page.html must still be a link.
    EXPECT_EQ(dir.read("v.ddb"), before);
    EXPECT_EQ(dir.read("old.ddbs"), "a secure vault");
    EXPECT_EQ(dir.read("kept.html"), "kept");
    EXPECT_FALSE(fs::exists(dir.file("new.ddb")));
    EXPECT_TRUE(fs::is_symlink(dir.file("page.html")));
    // An ordinary existing file is replaced once --force is given; the title shows that the
    // details report was written.
    const CliRun forced = cli({"report", vault, "--html", "-o", "kept.html", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(dir.read("kept.html").find("<TITLE>Vault Details</TITLE>"), std::string::npos);
}

TEST_F(CliReportTest, UsageErrors) {
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"report", vault}, "one of --html and --xml"},
        {{"report", vault, "--html", "--xml"}, "one of --html and --xml"},
        {{"report", vault, "--xml", "--log", "--label"}, "not to --log"},
        {{"report", vault, "--xml", "--category=Work"}, "--category takes no value"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(c.arguments);
        // Status 2 marks a misused command line, as opposed to 1 for a failure while running.
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace arkelon
