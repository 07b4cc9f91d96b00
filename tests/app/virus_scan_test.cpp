/*
 * Tests the virus scan of a stored item: the item is extracted into the temp folder, and the
 * chosen scanner is run with its split parameters followed by that file's path. The verdict box is
 * then chosen from how the program ended. RecordingStarter logs each argv and the work file's
 * bytes, then reports its set ProgramEnd at once, so the whole action finishes inside the call.
 * The scanner choice is saved to and read back from vscan.ini. Further tests cover parameter
 * splitting, parsing that file, and the dialog's 100-character limit.
 */
#include "app/virus_scan.h"

#include <filesystem>
#include <fstream>

#include "core/store/item_key.h"
#include "item_commands_fixture.h"
#include "support/scoped_environment.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

class RecordingStarter final : public ProgramStarter {
public:
    // Calls `ended` synchronously, so the verdict box is shown before virusScanItem returns.
    void start(const std::vector<std::string>& argv, std::function<void(const ProgramEnd&)> ended) override {
        started.push_back(argv);
        // The last argument is the work file; it is read at start, so the test sees what the
        // scanner would have read.
        if (!argv.empty()) workFileBytes = readAll(argv.back());
        ended(end);
    }
    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::vector<std::string>> started;
    std::string workFileBytes;
    // The fields read as started, exit code and scanner output, going by the cases below. The
    // default, started with exit 0 and no output, leads to the "No virus found" box.
    ProgramEnd end{true, 0, ""};
};

class VirusScanTest : public test::ItemCommandsTest {
protected:
    // The scanner is a real script with owner_all permissions, so it passes the executable check.
    void SetUp() override {
        fs::create_directories(folders.program());
        dir.write("scanner", "#!/bin/sh\n");
        fs::permissions(dir.file("scanner"), fs::perms::owner_all);
    }
    // Runs the action for `name`; the dialog is answered by `answer`.
    void scan(const std::string& name, const std::function<bool(ScanDialogRules&)>& answer) {
        load();
        virusScanItem(context, ItemKey{name, 0}, starter,
                      [&](ScanDialogRules& rules, const std::string& itemName) {
                          EXPECT_EQ(itemName, name);
                          return answer(rules);
                      });
    }
    RecordingStarter starter;
};

// Spaces and "-r" in the file name do not split it: the work file is one argument at the end. The
// quoted "my db.hdb" also stays one word.
TEST_F(VirusScanTest, TheItemReachesTheScannerAsOneWordAfterItsParameters) {
    const std::string name = source("my report -r.txt");
    store({{name, "report body"}});
    writeScannerChoice(folders, {dir.file("scanner"), "--no-summary -d \"my db.hdb\""});
    scan(name, [](ScanDialogRules&) { return true; });
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0], (std::vector<std::string>{dir.file("scanner"), "--no-summary", "-d", "my db.hdb",
                                                             folders.temp() + "my report -r.txt"}));
    EXPECT_EQ(starter.workFileBytes, "report body");
    EXPECT_EQ(prompts.shown().back().text, "No virus found in my report -r.txt.     ");
}

// Exit 0 gives information, 1 a warning with the scanner's output after a blank line, and 2 an
// error quoting the code. A program that did not start gives the unable-to-start error.
TEST_F(VirusScanTest, TheVerdictFollowsTheExitCode) {
    const std::string name = source("a.txt");
    store({{name, "a"}});
    writeScannerChoice(folders, {dir.file("scanner"), ""});
    struct Case {
        ProgramEnd end;
        Icon icon;
        std::string text;
    };
    const Case cases[] = {
        {{true, 0, ""}, Icon::Information, "No virus found in a.txt.     "},
        {{true, 1, "a.txt: Test.UNOFFICIAL FOUND\n"}, Icon::Warning,
         "A virus was found in a.txt!     \n\na.txt: Test.UNOFFICIAL FOUND\n"},
        {{true, 2, ""}, Icon::Error, "The virus scanner could not check a.txt (exit code 2).     "},
        {{false, -1, ""}, Icon::Error, "Unable to start the virus scanner: " + dir.file("scanner") + ".     "},
    };
    for (const Case& c : cases) {
        starter.end = c.end;
        scan(name, [](ScanDialogRules&) { return true; });
        // Empty parameters add no words, so only the scanner and the work file are passed.
        EXPECT_EQ(starter.started.back(), (std::vector<std::string>{dir.file("scanner"), folders.temp() + "a.txt"}));
        EXPECT_EQ(prompts.shown().back().text, c.text);
        EXPECT_EQ(prompts.shown().back().icon, c.icon);
    }
}

// A missing file, a file without execute permission, a directory and a Windows path are all
// rejected before the starter is called.
TEST_F(VirusScanTest, AScannerThatCannotRunIsToldAndNothingStarts) {
    const std::string name = source("a.txt");
    store({{name, "a"}});
    dir.write("not executable", "x");
    for (const std::string& scanner : {dir.file("missing"), dir.file("not executable"), dir.path(),
                                       std::string("C:\\Program Files\\Scan\\scan.exe")}) {
        writeScannerChoice(folders, {scanner, ""});
        scan(name, [](ScanDialogRules&) { return true; });
        EXPECT_EQ(prompts.shown().back().text, "Unable to start the virus scanner: " + scanner + ".     ");
    }
    EXPECT_TRUE(starter.started.empty());
}

// PATH points at a folder with no scanner, so none is offered and scanning starts disabled until
// change() picks the queued path. Cancel still saves both the path and the parameters.
TEST_F(VirusScanTest, CancelStillRemembersTheChosenScannerAndStartsNothing) {
    const std::string name = source("a.txt");
    store({{name, "a"}});
    test::ScopedEnvironment env;
    env.set("PATH", dir.file("no scanner here"));
    prompts.queue(std::optional<std::string>(dir.file("scanner")));
    scan(name, [this](ScanDialogRules& rules) {
        EXPECT_FALSE(rules.scanEnabled());
        rules.change(folders);
        EXPECT_TRUE(rules.scanEnabled());
        rules.setParameters("-i");
        return false;
    });
    EXPECT_TRUE(starter.started.empty());
    EXPECT_EQ(dir.read("vscan.ini"), "VirusScan:" + dir.file("scanner") + "\nParam:-i\n");
}

// PATH is searched for the scanner by name, and the absolute bin entry's copy is offered. Once a
// choice is saved, it is offered instead.
TEST_F(VirusScanTest, ClamscanOnThePathIsOfferedUntilAScannerIsChosen) {
    const std::string name = source("a.txt");
    store({{name, "a"}});
    fs::create_directories(dir.file("bin"));
    fs::copy_file(dir.file("scanner"), dir.file("bin/clamscan"));
    test::ScopedEnvironment env;
    env.set("PATH", "relative/bin:" + dir.file("bin") + ":/usr/bin");
    std::string offered;
    scan(name, [&offered](ScanDialogRules& rules) {
        offered = rules.choice().path;
        return false;
    });
    EXPECT_EQ(offered, dir.file("bin/clamscan"));
    writeScannerChoice(folders, {dir.file("scanner"), ""});
    scan(name, [&offered](ScanDialogRules& rules) {
        offered = rules.choice().path;
        return false;
    });
    EXPECT_EQ(offered, dir.file("scanner")) << "a chosen scanner wins";
}

// Long path and parameter values round-trip whole. A folder with no vscan.ini gives an empty path.
TEST(ScannerChoice, LongLinesAreReadWholeAndRoundTrip) {
    test::TempDir dir;
    const ProgramFolders folders(dir.file("p/Arkelon"));
    fs::create_directories(dir.file("p"));
    const ScannerChoice choice{"/opt/" + std::string(600, 's') + "/scan", std::string(400, 'p')};
    ASSERT_TRUE(writeScannerChoice(folders, choice));
    const ScannerChoice read = readScannerChoice(folders);
    EXPECT_EQ(read.path, choice.path);
    EXPECT_EQ(read.parameters, choice.parameters);
    EXPECT_TRUE(readScannerChoice(ProgramFolders(dir.file("none/Arkelon"))).path.empty());
}

// Every trailing carriage return is stripped, including the doubled one after the parameters.
TEST(ScannerChoice, WindowsLineEndsAreNoPartOfTheScanner) {
    test::TempDir dir;
    const ProgramFolders folders(dir.file("Arkelon"));
    dir.write("vscan.ini", "VirusScan:/opt/scan\r\nParam:-v\r\r");
    const ScannerChoice read = readScannerChoice(folders);
    EXPECT_EQ(read.path, "/opt/scan");
    EXPECT_EQ(read.parameters, "-v");
}

// Quotes group words and are removed even in the middle of a word, as in "--x=a bc". Characters
// such as ; $ and * stay as literal text because no shell reads the words.
TEST(ScannerParameters, WordsAreSplitAtBlanksAndGroupedByQuotesOnly) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"  -r   --bell ", {"-r", "--bell"}},
        {"-d \"my db.hdb\" x", {"-d", "my db.hdb", "x"}},
        {"a;rm -rf $HOME *", {"a;rm", "-rf", "$HOME", "*"}},
        {"--x=\"a b\"c", {"--x=a bc"}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(splitParameters(text), words) << text;
}

// The limit counts characters, not bytes: 100 two-byte "é" pass, and one more fails. Each refused
// close shows the error box again.
TEST(ScanDialogRules, AtMostAHundredCharactersForScanAndCancelAlike) {
    test::ScriptedPrompts prompts;
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "é";
    ScanDialogRules rules({"/bin/scan", hundred}, prompts);
    EXPECT_TRUE(rules.mayClose()) << "100 characters, 200 bytes";
    rules.setParameters(hundred + "x");
    EXPECT_FALSE(rules.mayClose());
    EXPECT_FALSE(rules.mayClose());
    const std::string tooLong = "Virus Scanner parameters are too long. Max size is 100 characters.    ";
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{tooLong, tooLong}));
    EXPECT_EQ(prompts.shown().back().icon, Icon::Error);
}

}  // namespace
}  // namespace arkelon
