// Reports are read back with real parsers: ElementTree for the XML, html.parser for the HTML.
#include "core/ops/report_export.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/ops/report_text.h"
#include "core/store/open_vault.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

// Separates the parser's fields on a line, so text containing commas or spaces cannot blur the
// field boundaries.
constexpr char kSep = '\x1f';

// Joins fields with kSep between them, with none before the first; for example {"a","b"} gives
// "a\x1fb".
std::string joined(std::initializer_list<std::string> fields) {
    std::string out;
    for (const std::string& field : fields) out += (out.empty() ? "" : std::string(1, kSep)) + field;
    return out;
}

// reportText turns every character outside printable ASCII into a numeric reference or into the
// _xHHHH_ escape. Bytes that are not valid UTF-8 are read as Windows-1252, and an undefined byte
// such as 0x81 becomes &#65533;.
TEST(ReportTextTest, EscapesEveryCharacterOutsidePlainAscii) {
    const struct {
        std::string value;
        std::string written;
    } cases[] = {
        {"R&D <b>x</b>", "R&#38;D &#60;b&#62;x&#60;/b&#62;"},
        {"\"q\" 'a'", "&#34;q&#34; &#39;a&#39;"},
        // UTF-8 is read by character: the references the byte table gave for U+00A6..U+00F8 stay.
        {"caf\xC3\xA9 \xE2\x80\x99 \xC2\xA9 \xC3\xB7", "caf&#233; &#8217; &#169; &#247;"},
        {"\xF0\x9F\x98\x80", "&#128512;"},
        // Windows-1252 bytes: not UTF-8, so read as that code page.
        {"caf\xE9 \x92 \xA9 \x81", "caf&#233; &#8217; &#169; &#65533;"},
        // Tab, line feed and carriage return as references; the controls neither format can
        // carry as one, and the two non-characters, in the program's own escape.
        {"a\x01" "b\x1F\tc\nd\re", "a_x0001_b_x001F_&#9;c&#10;d&#13;e"},
        {"del\x7F nel\xC2\x85", "del_x007F_ nel_x0085_"},
        {"x\xEF\xBF\xBEy", "x_xFFFE_y"},
        // An underscore that would read back as the start of an escape is escaped itself.
        {"_x0041_ _x12_ _xbeef_ a_b _x", "_x005F_x0041_ _x12_ _x005F_xbeef_ a_b _x"},
        {"_x1234\x07", "_x005F_x1234_x0007_"},
        {"plain text 123", "plain text 123"},
    };
    // The value is shown with each failure so the case can be found.
    for (const auto& c : cases) EXPECT_EQ(reportText(c.value), c.written) << c.value;
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeEmptyVault(vault);
        // b.txt is 1536 bytes (1.5 KiB, listed as 2KB) and a.txt revision 2 is 3000000 bytes
        // (about 2.86 MiB, listed as 2.9MB). Their descriptions hold markup characters, quotes,
        // UTF-8 text and a bell byte.
        test::insertItems(vault, {{"/docs/b.txt", 1, "x", 1536, "Work", "R&D <b>x</b> \"q\" 'a'", "red"},
                                  {"/docs/a.txt", 2, "x", 3000000, "Home", "caf\xC3\xA9 \xE2\x80\x99 \xC2\xA9", "blue"},
                                  {"/docs/a.txt", 1, "x", 10, "Home", std::string("bell\x07!", 6), "none"}});
        ASSERT_EQ(sqlite3_open(vault.c_str(), &db), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db); }

    // The parser's lines for the report at `path`.
    // With `mode` "decoded" each field comes as the hex of its text read back from the escape.
    std::vector<std::string> parsed(const std::string& kind, const std::string& path, const std::string& mode = "") {
        // Runs the parser script on the report and takes each line it prints on stdout. A nonzero
        // status is recorded as a test failure with the script's stderr.
        const test::ProgramRun run =
            test::runProgram("/usr/bin/python3", {ARKELON_REPORT_PARSER, kind, path, mode}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The vault path's file name, family.ddb, is what names the report inside the Share folder.
    ReportWritten exportTo(const ReportRequest& request) { return exportReport(db, "/some/where/family.ddb", share, request); }

    test::TempDir dir;
    std::string vault = dir.file("family.ddb");
    std::string share = dir.file("Share") + "/";
    sqlite3* db = nullptr;
};

TEST_F(ReportTest, XmlDetailsParseAndGiveBackTheStoredTexts) {
    // Both optional columns are on, and the order clause sorts by name and then by newest revision
    // first.
    ReportRequest request{ReportKind::VaultDetails, ReportFormat::Xml, {true, true}, "name, revision DESC"};
    const ReportWritten written = exportTo(request);
    ASSERT_TRUE(written.ok);
    // The report is named after the vault file with ".xml" added.
    EXPECT_EQ(written.path, share + "family.ddb.xml");
    // xmllint with --noout prints nothing and exits 0 only for well-formed XML.
    EXPECT_EQ(test::runProgram("/usr/bin/xmllint", {"--noout", written.path}, dir.path()).status, 0);
    // The parser prints the root element and then one line per item. Markup and quotes come back
    // as plain text, while the bell byte is still in its _x0007_ escape because no decoding mode
    // was asked for.
    const std::vector<std::string> expected = {
        "ITEMS",
        joined({"NAME=a.txt", "DESCRIPTION=caf\xC3\xA9 \xE2\x80\x99 \xC2\xA9", "DATE=2026-12-16 10-00-00", "REVISION=2",
                "CATEGORY=Home", "LABEL=blue", "SIZE=2.9MB"}),
        joined({"NAME=a.txt", "DESCRIPTION=bell_x0007_!", "DATE=2026-12-16 10-00-00", "REVISION=1", "CATEGORY=Home",
                "LABEL=none", "SIZE=10B"}),
        joined({"NAME=b.txt", "DESCRIPTION=R&D <b>x</b> \"q\" 'a'", "DATE=2026-12-16 10-00-00", "REVISION=1", "CATEGORY=Work",
                "LABEL=red", "SIZE=2KB"}),
    };
    EXPECT_EQ(parsed("xml", written.path), expected);
}

TEST_F(ReportTest, HtmlShowsDataAsTextInTheListOrderWithTheChosenColumns) {
    // Sorted by size, no optional fields.
    const ReportWritten written = exportTo({ReportKind::VaultDetails, ReportFormat::Html, {}, "regsize"});
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.path, share + "family.ddb.html");
    // "OK" comes first, then the header. Category and Label are missing because no optional column
    // was chosen.
    const std::vector<std::string> expected = {
        "OK",
        joined({"File Name", "Description", "Modified", "Revision", "Size"}),
        joined({"a.txt", "bell_x0007_!", "2026-12-16 10-00-00", "1", "10B"}),
        joined({"b.txt", "R&D <b>x</b> \"q\" 'a'", "2026-12-16 10-00-00", "1", "2KB"}),
        joined({"a.txt", "caf\xC3\xA9 \xE2\x80\x99 \xC2\xA9", "2026-12-16 10-00-00", "2", "2.9MB"}),
    };
    EXPECT_EQ(parsed("html", written.path), expected);
    const std::string page = dir.read("Share/family.ddb.html");
    // The search and print script of the page is written out as it is.
    EXPECT_NE(page.find("window.find(str, false, false, true)"), std::string::npos);
    EXPECT_NE(page.find("alert (\"Text '\"+str+\"' not found.     \")"), std::string::npos);
    EXPECT_NE(page.find("<A HREF=\"javascript:window.print()\">"), std::string::npos);
}

TEST_F(ReportTest, ChangeLogMapsEveryColumnByNameOldestFirst) {
    // The later row is inserted first, so the report's oldest-first order cannot come from
    // insertion order.
    sqlite3_exec(db,
                 "insert into log values ('pc-two', '2024-05-02 10:00:00', '/v/family.ddb', 'Close', 'bob');"
                 "insert into log values ('pc-one', '2024-05-01 09:00:00', '/v/family.ddb', 'Added: R&D', 'ann');",
                 nullptr, nullptr, nullptr);
    const ReportWritten xml = exportTo({ReportKind::ChangeLog, ReportFormat::Xml, {}, {}});
    ASSERT_TRUE(xml.ok);
    // Change-log reports carry "_log" between the vault name and the extension.
    EXPECT_EQ(xml.path, share + "family.ddb_log.xml");
    EXPECT_EQ(parsed("xml", xml.path),
              (std::vector<std::string>{"LOGS",
                                        joined({"DATE=2024-05-01 09:00:00", "COMPUTER=pc-one", "USER=ann",
                                                "VAULT=/v/family.ddb", "ACTION=Added: R&D"}),
                                        joined({"DATE=2024-05-02 10:00:00", "COMPUTER=pc-two", "USER=bob",
                                                "VAULT=/v/family.ddb", "ACTION=Close"})}));
    const ReportWritten html = exportTo({ReportKind::ChangeLog, ReportFormat::Html, {}, {}});
    ASSERT_TRUE(html.ok);
    const std::vector<std::string> rows = parsed("html", html.path);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "OK");
    EXPECT_EQ(rows[1], joined({"Date", "Computer", "User", "Vault", "Action"}));
    EXPECT_EQ(rows[2], joined({"2024-05-01 09:00:00", "pc-one", "ann", "/v/family.ddb", "Added: R&D"}));
    // The earlier XML report went when the Share folder was emptied.
    EXPECT_FALSE(fs::exists(xml.path));
}

// Lower-case hex, two digits per byte, matching what the parser prints in "decoded" mode; for
// example "A\x07" gives "4107".
std::string hex(std::string_view text) {
    std::string out;
    char digits[3];
    for (const char c : text) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        out += digits;
    }
    return out;
}

TEST_F(ReportTest, EveryControlCharacterComesBackFromBothFormats) {
    std::string controls;
    // Every control character from 0x01 to 0x1F, then DEL below.
    for (char c = 1; c < 0x20; ++c) controls += c;
    controls += "\x7F";
    // Also holds text that looks like an escape, a bell after an unfinished one, and UTF-8 é, so
    // each must round-trip unchanged.
    const std::string description = "<" + controls + "> _x0041_ _x1234\x07 caf\xC3\xA9";
    // All earlier items are removed so the report holds only this one.
    sqlite3_exec(db, "delete from vault", nullptr, nullptr, nullptr);
    test::insertItems(vault, {{"/docs/c.txt", 1, "x", 1, "none", description, "none"}});
    for (const ReportFormat format : {ReportFormat::Xml, ReportFormat::Html}) {
        const bool xml = format == ReportFormat::Xml;
        const std::string path = dir.file(xml ? "c.xml" : "c.html");
        ASSERT_TRUE(writeReport(db, path, {ReportKind::VaultDetails, format, {}, "name"}));
        // Printable ASCII and the document's own line ends only, so every tool takes it for text.
        for (const char c : dir.read(xml ? "c.xml" : "c.html"))
            ASSERT_TRUE((c >= 0x20 && c < 0x7F) || c == '\n') << static_cast<int>(static_cast<unsigned char>(c));
        const std::vector<std::string> lines = parsed(xml ? "xml" : "html", path, "decoded");
        // XML gives the root line and the item, while HTML gives "OK", the header and the row.
        ASSERT_EQ(lines.size(), xml ? 2u : 3u);
        // The decoded field must equal the original bytes exactly, closed by kSep so a longer
        // field cannot match by its prefix.
        EXPECT_NE(lines.back().find((xml ? "DESCRIPTION=" : std::string(1, kSep)) + hex(description) + kSep),
                  std::string::npos)
            << lines.back();
    }
    // No warning of any kind on stderr, not just a zero exit status.
    EXPECT_EQ(test::runProgram("/usr/bin/xmllint", {"--noout", dir.file("c.xml")}, dir.path()).err, "");
    // The page's own script holds a bare "&&"; no reference of a value may be refused.
    const std::string html =
        test::runProgram("/usr/bin/xmllint", {"--html", "--noout", dir.file("c.html")}, dir.path()).err;
    // xmllint's HTML parser reports a character reference it refuses with "CharRef" in its
    // message.
    EXPECT_EQ(html.find("CharRef"), std::string::npos) << html;
}

TEST_F(ReportTest, EmptyVaultGivesOnlyTheFrame) {
    sqlite3_exec(db, "delete from vault", nullptr, nullptr, nullptr);
    ASSERT_TRUE(writeReport(db, dir.file("out.xml"), {ReportKind::VaultDetails, ReportFormat::Xml, {}, "name"}));
    // With no rows the XML file is only the declaration and an empty root, with no line breaks.
    EXPECT_EQ(dir.read("out.xml"), "<?xml version=\"1.0\"?><ITEMS></ITEMS>");
    ASSERT_TRUE(writeReport(db, dir.file("out.html"), {ReportKind::VaultDetails, ReportFormat::Html, {}, "name"}));
    EXPECT_EQ(parsed("html", dir.file("out.html")),
              (std::vector<std::string>{"OK", joined({"File Name", "Description", "Modified", "Revision", "Size"})}));
}

TEST_F(ReportTest, AFailedWriteIsNeverASuccess) {
    // The Share folder cannot be made: a file holds its name.
    dir.write("Share", "in the way");
    // A default request cannot be written because a file already holds the Share folder's name.
    EXPECT_FALSE(exportTo({}).ok);
    fs::remove(dir.file("Share"));
    // Writing into a folder that does not exist also comes back false.
    EXPECT_FALSE(writeReport(db, dir.file("missing/out.html"), {}));
}

}  // namespace
}  // namespace arkelon
