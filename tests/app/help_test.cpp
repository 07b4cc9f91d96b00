/*
 * Checks the help window's pieces. helpPageHtml wraps a fragment in fixed page text,
 * isAllowedNavigation filters link targets, and the log helpers escape lines and join them. The
 * topic table supplies titles and fragments, and HelpContent combines these into help-mode and
 * log-mode pages. Topic fragments are built with the fixed kVersions so their text can be compared
 * exactly. One test instead reads the versions actually loaded and checks the SQLite one against a
 * live query.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/help_content.h"
#include "app/help_log.h"
#include "app/help_page.h"
#include "app/help_topics.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

// Fixed values, so the version line in topic 21 and in HelpContent pages is predictable.
const LibraryVersions kVersions{"3.40.1", 3006002};

// Topic 13 as the help window shows it.
const std::string kSortPage =
    "<html><head><title>2007</title></head>"
    "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
    "oncontextmenu=\"return false\">"
    "<table border=\"0\" bordercolor=\"black\" cellpadding=\"3\" cellspacing=\"2\">"
    "<tr><td><font color=\"black\" size=\"2\" face=\"Arial\"><b>"
    "Click a column header to sort the list by that column; click it again to reverse the order."
    "<br><br>Default sort order is: name, revision DESC."
    "</b></font></td></tr></table><p>"
    "<A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" face=\"Arial\"><b>Print</b>"
    "</font></A></body></html>";

TEST(HelpPage, WrapsFragmentInFixedPageText) {
    // The fragment is placed between a fixed opening and closing; the second argument only
    // switches scroll="no" to scroll="yes".
    EXPECT_EQ(helpPageHtml("Hello<br>", false),
              "<html><head><title>2007</title></head>"
              "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
              "oncontextmenu=\"return false\">"
              "<table border=\"0\" bordercolor=\"black\" cellpadding=\"3\" cellspacing=\"2\">"
              "<tr><td><font color=\"black\" size=\"2\" face=\"Arial\"><b>Hello<br></b></font></td></tr></table><p>"
              "<A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" face=\"Arial\"><b>Print</b>"
              "</font></A></body></html>");
    EXPECT_NE(helpPageHtml("x", true).find(" scroll=\"yes\" "), std::string::npos);
}

TEST(HelpPage, EmptyFragmentGivesPlaceholderWithoutPrintLink) {
    // An empty fragment gives a full-size placeholder table and leaves out the Print link.
    const std::string page = helpPageHtml("", false);
    EXPECT_NE(page.find("<font color=\"black\" size=\"5\" face=\"Verdana\">Help Wizard</font>"), std::string::npos);
    EXPECT_NE(page.find("width=\"100%\" height=\"100%\""), std::string::npos);
    EXPECT_EQ(page.find("Print"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</body></html>"));
}

TEST(HelpPage, FollowsOnlyPrintLinkAndHtmPages) {
    const struct {
        const char* target;
        bool allowed;
    } cases[] = {
        {"javascript:window.print()", true},
        {"file:///opt/arkelon/Temp/help.htm", true},
        {"other.HTM", true},
        {"javascript:window.close()", false},
        {"http://example.com/", false},
        {"file:///etc/passwd", false},
        {"page.html", false},
        {"htm", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isAllowedNavigation(c.target), c.allowed) << c.target;
}

TEST(HelpPage, PathIsHelpHtmInFolderOrRoot) {
    // "help.htm" is appended, with a "/" added only when the folder lacks one; an empty folder
    // gives the root.
    EXPECT_EQ(helpPagePath("/opt/arkelon/Temp/"), "/opt/arkelon/Temp/help.htm");
    EXPECT_EQ(helpPagePath("/opt/arkelon/Temp"), "/opt/arkelon/Temp/help.htm");
    EXPECT_EQ(helpPagePath(""), "/help.htm");
}

TEST(HelpPage, WriteReplacesFileAndFailsWithoutFolder) {
    test::TempDir dir;
    // The 5000-byte file is replaced by the short page, so the write truncates rather than
    // overwrites in place. A missing folder makes the write return false.
    dir.write("help.htm", std::string(5000, 'x'));
    EXPECT_TRUE(writeHelpPage(dir.file("help.htm"), "<html></html>"));
    EXPECT_EQ(dir.read("help.htm"), "<html></html>");
    EXPECT_FALSE(writeHelpPage(dir.file("missing/help.htm"), "<html></html>"));
}

TEST(HelpLog, EscapesMarkupCharactersAndKeepsUtf8Intact) {
    const struct {
        std::string line;
        std::string escaped;
    } cases[] = {
        {"Synchronized /home/ann/a.txt", "Synchronized /home/ann/a.txt"},
        {"<script>a & \"b\"</script>", "&#60;script&#62;a &#38; &#34;b&#34;&#60;/script&#62;"},
        {"Z\xC3\xBCrich <1>.txt", "Z\xC3\xBCrich &#60;1&#62;.txt"},
        {"\xE6\x97\xA5\xE6\x9C\xAC&\xF0\x9F\x93\x84", "\xE6\x97\xA5\xE6\x9C\xAC&#38;\xF0\x9F\x93\x84"},
        {"&#60;", "&#38;#60;"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeLogLine(c.line), c.escaped) << c.line;
}

TEST(HelpLog, EveryLineIsFollowedByBreakInBlack) {
    // The black font tag is opened once and never closed, and every line, even an empty one, is
    // followed by <br>.
    EXPECT_EQ(logFragment({"one", "a<b", ""}), "<font color=\"black\">one<br>a&#60;b<br><br>");
    EXPECT_EQ(logFragment({}), "<font color=\"black\">");
}

TEST(HelpTopics, TitlesInListOrder) {
    ASSERT_EQ(kHelpTopicCount, 23);
    EXPECT_EQ(kHelpTopicTitles[0], "How To Use Arkelon In Your Toolbox");
    EXPECT_EQ(kHelpTopicTitles[4], "How To Use Edit vs. Extract vs. Restore vs. Fix All");
    EXPECT_EQ(kHelpTopicTitles[14], "How To Use VedidUvazi");
    EXPECT_EQ(kHelpTopicTitles[17], "How To Use Arkelon Function Keys Shortcuts");
    EXPECT_EQ(kHelpTopicTitles[20], "How To Verify System Requirements");
    EXPECT_EQ(kHelpTopicTitles[22], "How To Make Arkelon Better");
}

TEST(HelpTopics, EveryTopicHasTextAndOnlyTipsAndTroubleshootingScroll) {
    for (int topic = 0; topic < kHelpTopicCount; ++topic) {
        EXPECT_FALSE(helpTopicFragment(topic, kVersions).empty()) << topic;
        // Of indexes 0 to 22, only 15 and 16 scroll; indexes outside that range give an empty
        // fragment and no scrolling.
        EXPECT_EQ(helpTopicScrolls(topic), topic == 15 || topic == 16) << topic;
    }
    for (int outside : {-1, 23, 1000}) {
        EXPECT_TRUE(helpTopicFragment(outside, kVersions).empty()) << outside;
        EXPECT_FALSE(helpTopicScrolls(outside)) << outside;
    }
}

TEST(HelpTopics, CarryTheQuotedFacts) {
    const struct {
        int topic;
        std::vector<std::string> texts;
    } cases[] = {
        {0, {"a whole hard drive in one vault", "files over 1GB", "a single vault over 1GB"}},
        {1, {"Add Folder To Vault", "Load", "Import Vault, Zip, Rar", "Drag and drop"}},
        {3, {"Delete", "never touched"}},
        {6, {"jpg, gif, bmp, png and tif items only"}},
        {7, {"Change logs are never shared."}},
        // The buttons by the captions the Edit Vault Item window shows.
        {10, {"category, description and label are not shared", "<u>Email</u>, <u>Upload</u> and <u>Scan</u>"}},
        {11, {"F5", "256-bit Blowfish", "A lost key makes the vault unreadable"}},
        {12, {"2 characters minimum"}},
        {13, {"Default sort order is: name, revision DESC."}},
        {15, {"up to 5000 items each"}},
        {16, {"File sizes of 2GB and larger are not supported"}},
        {17,
         {"Help", "Screen Capture Into Vault", "Scan Directly Into Vault", "Compression Filters",
          "Turn Encryption On/Off", "Schedule Synchronize", "Add Folder To Vault", "Export Vault Details",
          "Change Logs Settings", "Add From Another Vault or Zip or Rar Archive", "F11"}},
        {18,
         {"click for real time search", "click to optimize current vault", "click to view current vault details",
          "click to view and manage all favorite vaults"}},
        {19,
         {"rar,zip,tar,cab,gif,jpg,png,gz,7z,lzma,bz2,mime,mpeg,iso,bin,mp3,mp4,vob,ifo,bup,aac,jar,sqx,wma,jp2,"
          "sol"}},
        {16, {"the cron daemon must be running"}},
        {20, {"Linux on a 64-bit PC, with an X11 or Wayland desktop.", "96 DPI"}},
        {21,
         {"<font color=\"black\">AppSeries: 2008.X.4 AppVersion: 10.4.1 VaultVersion: 6.0.0 SQLite: 3.40.1 "
          "RarVersion: 3006002<br></font>"}},
    };
    for (const auto& c : cases) {
        const std::string fragment = helpTopicFragment(c.topic, kVersions);
        for (const std::string& text : c.texts)
            EXPECT_NE(fragment.find(text), std::string::npos) << "topic " << c.topic << ": " << text;
    }
}

TEST(HelpTopics, FunctionKeyTablePairsEachKeyWithItsCommand) {
    const std::string fragment = helpTopicFragment(17, kVersions);
    // Builds the cell boundary that sits between a key and its command, so a match proves that the
    // two are adjacent in one row.
    const auto pair = [](const char* key, const char* command) {
        return std::string(key) + "</b></font></td><td><font color=\"black\" size=\"2\" face=\"Arial\"><b>" + command;
    };
    EXPECT_NE(fragment.find(pair("F1", "Help")), std::string::npos);
    EXPECT_NE(fragment.find(pair("F5", "Turn Encryption On/Off")), std::string::npos);
    EXPECT_NE(fragment.find(pair("F9", "Change Logs Settings")), std::string::npos);
    // No row is given to F10.
    EXPECT_EQ(fragment.find(">F10<"), std::string::npos);
}

TEST(HelpTopics, VersionLineNamesTheLoadedLibraries) {
    const LibraryVersions loaded = loadedLibraryVersions();
    Connection connection;
    test::TempDir dir;
    test::writeEmptyVault(dir.file("v.ddb"));
    ASSERT_TRUE(connection.open(dir.file("v.ddb")));
    // The SQLite version reported by the loaded library must equal what a real connection answers
    // to this query.
    Statement version(connection.get(), "select sqlite_version()");
    ASSERT_TRUE(version.nextRow(1));
    EXPECT_EQ(loaded.sqlite, version.text(0));
    EXPECT_GE(loaded.rar, 3000000);
    // The line is fixed app fields followed by the loaded SQLite and rar numbers, ending in <br>.
    EXPECT_EQ(versionLine(loaded), "AppSeries: 2008.X.4 AppVersion: 10.4.1 VaultVersion: 6.0.0 SQLite: " +
                                       version.text(0) + " RarVersion: " + std::to_string(loaded.rar) + "<br>");
}

TEST(HelpContent, HelpModeListsTopicsAndPreselects) {
    // Help mode preselects the topic it was given and lists every title.
    const HelpContent content = HelpContent::help(17, kVersions);
    EXPECT_EQ(content.caption(), "Arkelon Help");
    EXPECT_FALSE(content.isLog());
    ASSERT_EQ(content.entries().size(), 23U);
    EXPECT_EQ(content.entries()[13], "How To Sort Files");
    EXPECT_EQ(content.firstEntry(), 17);

    const HelpPage sort = content.page(13);
    EXPECT_FALSE(sort.scrolls);
    EXPECT_EQ(sort.html, kSortPage);
    EXPECT_TRUE(content.page(16).scrolls);
    EXPECT_NE(content.page(21).html.find("SQLite: 3.40.1 RarVersion: 3006002<br>"), std::string::npos);
    // An index outside the topics gives the placeholder page.
    EXPECT_NE(content.page(-1).html.find("Help Wizard"), std::string::npos);
}

TEST(HelpContent, LogModeShowsEveryLineUnderTheCallersCaption) {
    // Log mode keeps the caller's caption and offers the single entry "Full Log".
    const HelpContent content = HelpContent::log("Arkelon Synchronize Log", {"Synchronized a.txt", "Failed <b>.txt"});
    EXPECT_EQ(content.caption(), "Arkelon Synchronize Log");
    EXPECT_TRUE(content.isLog());
    EXPECT_EQ(content.entries(), std::vector<std::string>{"Full Log"});
    EXPECT_EQ(content.firstEntry(), 0);
    const std::string logPage =
        "<html><head><title>2007</title></head>"
        "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"yes\" "
        "oncontextmenu=\"return false\">"
        "<table border=\"0\" bordercolor=\"black\" cellpadding=\"3\" cellspacing=\"2\">"
        "<tr><td><font color=\"black\" size=\"2\" face=\"Arial\"><b>"
        "<font color=\"black\">Synchronized a.txt<br>Failed &#60;b&#62;.txt<br>"
        "</b></font></td></tr></table><p>"
        "<A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" face=\"Arial\"><b>Print</b>"
        "</font></A></body></html>";
    // Every entry index, even 5, past the single entry, gives the same scrolling page with the
    // lines escaped.
    for (int entry : {0, 5}) {
        const HelpPage page = content.page(entry);
        EXPECT_TRUE(page.scrolls);
        EXPECT_EQ(page.html, logPage);
    }
}

}  // namespace
}  // namespace arkelon
