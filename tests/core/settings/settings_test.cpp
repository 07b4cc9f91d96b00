/*
 * Tests the settings files. SettingsFile reads lines in pieces no longer than its buffer and
 * treats keys as case-sensitive prefixes, with the last matching line winning. readNumber follows
 * atoi. The settings readers create missing files with a default line, and they range-check boost
 * and the change-log limit. Favorites keep only vault paths, and filters keep their order.
 * RememberedFolder starts dialogs in the program folder and stores the folder of one chosen file
 * as a "Last:" line in setup.ini.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/remembered_folder.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"
#include "core/settings/settings_file.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// Each test gets a fresh temporary folder as its program folder; it is writable, so every settings
// file is read and written right there.
class SettingsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
};

TEST(SettingsFile, CutsOverlongLinesIntoPiecesOfTheBuffer) {
    test::TempDir dir;
    // 12 characters fit a 13-byte buffer; the rest of the line arrives as its own piece.
    dir.write("f.ini", "Key:12345678ABCDEF\nKey:short\nlast-no-newline");
    // A 13-byte buffer yields pieces of at most 12 characters: "Key:12345678" fills one, and
    // "ABCDEF" comes next. The unterminated last line splits into 12 characters plus "ine".
    // Keyless pieces give no values.
    const auto file = SettingsFile::read(dir.file("f.ini"), 13);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->lines(), (std::vector<std::string>{"Key:12345678", "ABCDEF", "Key:short", "last-no-newl", "ine"}));
    EXPECT_EQ(file->values("Key:"), (std::vector<std::string>{"12345678", "short"}));
}

TEST(SettingsFile, LineFillingTheBufferLeavesAnEmptyPieceForItsNewline) {
    test::TempDir dir;
    dir.write("f.ini", "Key:abcd\nKey:e\n");
    // "Key:abcd" is 8 characters and fills a 9-byte buffer, so its newline arrives as an empty
    // piece; that piece carries no key and does not disturb the next value.
    const auto file = SettingsFile::read(dir.file("f.ini"), 9);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->values("Key:"), (std::vector<std::string>{"abcd", "e"}));
}

TEST(SettingsFile, KeysArePrefixesComparedWithCase) {
    test::TempDir dir;
    // "talk:yes" fails the case-sensitive prefix, the comment line matches no key, and the
    // trailing space stays in the value.
    dir.write("f.ini", "talk:yes\nTalk:no\n# comment\nTalk:maybe \n");
    const auto file = SettingsFile::read(dir.file("f.ini"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->value("Talk:"), "maybe ");  // last wins, value untrimmed
    EXPECT_FALSE(file->value("Boost:"));
    EXPECT_FALSE(SettingsFile::read(dir.file("missing.ini")));
}

TEST(SettingsFile, NumbersFollowAtoi) {
    EXPECT_EQ(readNumber("42"), 42);
    EXPECT_EQ(readNumber(" 7x"), 7);
    EXPECT_EQ(readNumber("-3"), -3);
    EXPECT_EQ(readNumber("abc"), 0);
    EXPECT_EQ(readNumber(""), 0);
}

TEST_F(SettingsTest, TalkIsOnOnlyForYesInAnyCase) {
    // The value is compared with "yes" regardless of case. A leading space fails the match, and
    // when two lines are present the last one, "no", decides.
    const std::pair<std::string, bool> cases[] = {
        {"Talk:yes", true}, {"Talk:YES", true}, {"Talk: yes", false}, {"Talk:no", false}, {"Talk:yes\nTalk:no", false}};
    for (const auto& [content, on] : cases) {
        dir.write("talk.ini", content);
        EXPECT_EQ(settings::readTalk(folders), on) << content;
    }
}

// Each reader finds its file missing, returns the default and writes that default as a single line
// with no newline.
TEST_F(SettingsTest, MissingFilesWithDefaultLinesAreCreated) {
    EXPECT_FALSE(settings::readTalk(folders));
    EXPECT_EQ(settings::readBoost(folders), 1);
    EXPECT_EQ(settings::readChangeLogLimit(folders), 0);
    EXPECT_EQ(dir.read("talk.ini"), "Talk:no");
    EXPECT_EQ(dir.read("boost.ini"), "Boost:1");
    EXPECT_EQ(dir.read("Arkelon.ini"), "Change Logs:0");
}

TEST_F(SettingsTest, BoostOutsideOneToTenReadsAsOne) {
    // Values pass through atoi, so "abc" and an empty value give 0; anything outside 1 to 10 then
    // reads as 1, and the last line wins.
    const std::pair<std::string, int> cases[] = {{"Boost:0", 1},  {"Boost:11", 1}, {"Boost:abc", 1}, {"Boost:10", 10},
                                                 {"Boost:4\nBoost:7", 7}, {"Boost:", 1}};
    for (const auto& [content, boost] : cases) {
        dir.write("boost.ini", content);
        EXPECT_EQ(settings::readBoost(folders), boost) << content;
    }
}

TEST_F(SettingsTest, BoostWritesOnlyValidValues) {
    settings::writeBoost(folders, 4);
    // 11 is out of range, so the file keeps the 4 written before.
    settings::writeBoost(folders, 11);
    EXPECT_EQ(dir.read("boost.ini"), "Boost:4");
}

TEST_F(SettingsTest, ChangeLogLimitOutside500To10000IsOff) {
    // 500 through 10000 inclusive are kept and anything else reads as 0; the lowercase key matches
    // nothing, so it also gives 0.
    const std::pair<std::string, int> cases[] = {{"Change Logs:499", 0},   {"Change Logs:500", 500},
                                                 {"Change Logs:10000", 10000}, {"Change Logs:10001", 0},
                                                 {"Change Logs:20000", 0}, {"change logs:600", 0}};
    for (const auto& [content, limit] : cases) {
        dir.write("Arkelon.ini", content);
        EXPECT_EQ(settings::readChangeLogLimit(folders), limit) << content;
    }
    settings::writeChangeLogLimit(folders, 750);
    EXPECT_EQ(dir.read("Arkelon.ini"), "Change Logs:750");
}

TEST_F(SettingsTest, FavoritesKeepVaultPathsOnly) {
    // A path is kept when it ends in .ddb or .ddbs in any case, as "A.DDB" shows; other extensions
    // and lines under other keys are dropped, and order is kept.
    dir.write("favorites.ini",
              "Vault:/home/u/A.DDB\nVault:/home/u/notes.txt\nVault:/s.ddbs\nVault:/home/u/b.ddbs\nOther:/x.ddb\n");
    EXPECT_EQ(settings::readFavorites(folders),
              (std::vector<std::string>{"/home/u/A.DDB", "/s.ddbs", "/home/u/b.ddbs"}));
}

TEST_F(SettingsTest, EmptyFavoritesLeaveTheFileAsItWas) {
    dir.write("favorites.ini", "Vault:/home/u/a.ddb\n");
    // An empty list writes nothing, while a non-empty one replaces the whole file with one line
    // per path.
    settings::writeFavorites(folders, {});
    EXPECT_EQ(dir.read("favorites.ini"), "Vault:/home/u/a.ddb\n");
    settings::writeFavorites(folders, {"/v/1.ddb", "/v/2.ddbs"});
    EXPECT_EQ(dir.read("favorites.ini"), "Vault:/v/1.ddb\nVault:/v/2.ddbs\n");
}

TEST_F(SettingsTest, FiltersAreReadInOrderAndCutAtTheirBuffer) {
    dir.write("filter.ini", "Filter:mp3\nFilter:" + std::string(400, 'x') + "\nFilter:ogg\n");
    const auto filters = settings::readFilters(folders);
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0], "mp3");
    // The long line's first piece is cut at the filter buffer: of its 329 characters, "Filter:"
    // takes 7. The remaining x's form a keyless piece, so there are still only three filters.
    EXPECT_EQ(filters[1].size(), 329u - 7u);
    EXPECT_EQ(filters[2], "ogg");
    settings::writeFilters(folders, {"a", "b"});
    EXPECT_EQ(dir.read("filter.ini"), "Filter:a\nFilter:b\n");
}

TEST_F(SettingsTest, FileDialogsStartInTheRememberedFolder) {
    test::ScriptedPrompts prompts;
    RememberedFolder fresh(folders);
    EXPECT_EQ(fresh.folder(), dir.path());

    // The folder is longer than 50 characters to show that it is stored and read back whole.
    const std::string longFolder = "/home/user/a folder name that is much longer than fifty characters/";
    prompts.queue(std::optional<std::string>(longFolder + "file.ddb"));
    ASSERT_TRUE(fresh.openFile(prompts, {"Open", "", "", ""}));
    // The dialog opens in the remembered folder, which before any choice is the program folder;
    // only after the choice is the file's folder saved.
    EXPECT_EQ(prompts.shown().back().initialFolder, dir.path());
    EXPECT_EQ(dir.read("setup.ini"), "Last:" + longFolder + "\n");

    RememberedFolder reread(folders);
    EXPECT_EQ(reread.folder(), longFolder);
    prompts.queue(std::vector<std::string>{"/elsewhere/x.txt"});
    // A multiple selection returns the chosen files but leaves the remembered folder as it was.
    EXPECT_EQ(reread.openFiles(prompts, {}).size(), 1u);
    EXPECT_EQ(prompts.shown().back().initialFolder, longFolder);
    EXPECT_EQ(RememberedFolder(folders).folder(), longFolder);  // multiple selection stores nothing
}

TEST_F(SettingsTest, CancelledDialogKeepsTheFolder) {
    test::ScriptedPrompts prompts;
    RememberedFolder remembered(folders);
    // With no answer queued the dialog is cancelled, so the folder stays and setup.ini reads
    // empty.
    EXPECT_FALSE(remembered.saveFile(prompts, {}));
    EXPECT_EQ(remembered.folder(), dir.path());
    EXPECT_EQ(dir.read("setup.ini"), "");
}

}  // namespace
}  // namespace arkelon

namespace arkelon {
namespace {

TEST_F(SettingsTest, FolderInPlaceOfASettingsFileReadsAsDefaults) {
    // Folders named like the settings files make reading fail, so reads give the defaults and a
    // write reports failure.
    std::filesystem::create_directory(dir.file("Arkelon.ini"));
    std::filesystem::create_directory(dir.file("favorites.ini"));
    EXPECT_EQ(settings::readChangeLogLimit(folders), 0);
    EXPECT_TRUE(settings::readFavorites(folders).empty());
    EXPECT_FALSE(settings::writeChangeLogLimit(folders, 500));
}

}  // namespace
}  // namespace arkelon
