// Desktop launchers: the quoting checked by the desktop's own parser, and the writer's rules.
#include "core/ops/desktop_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// The fields are, in order: the name, the comment, Exec's program and argument (the program and
// the item's .dat file in the folder), the working folder, the icon, and the marker key that shows
// up as X-Arkelon-ItemShortcut in the written file.
DesktopEntry entryFor(const std::string& folder, const std::string& description) {
    return {description, "Arkelon Item Shortcut", {folder + "Arkelon", folder + description + ".dat"},
            folder, folder + "arkelon.png", "X-Arkelon-ItemShortcut"};
}

// The tool's full path; empty when it is not installed.
std::string toolPath(const std::string& tool) {
    // Runs "command -v" through sh and keeps the first output line; when the tool is missing the
    // output is empty.
    const std::string found = test::runProgram("/bin/sh", {"-c", "command -v " + tool}, "/").out;
    return found.substr(0, found.find('\n'));
}

TEST(DesktopEntry, ExecArgumentsAreQuotedThenEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"/a b/Arkelon", R"("/a b/Arkelon")"},
        {R"(/$HOME/`x`/"q"/it's)", R"("/\\$HOME/\\`x\\`/\\"q\\"/it's")"},
        {R"(/back\slash)", R"("/back\\\\slash")"},
    };
    for (const auto& [argument, written] : cases) EXPECT_EQ(execArgument(argument), written) << argument;
}

// Percent, newline, carriage return, tab and DEL are refused. Colons, backslashes, "=", non-ASCII
// letters, "$", backquotes and apostrophes pass.
TEST(DesktopEntry, UnsafeCharactersAreRefused) {
    for (const std::string text : {"50%", "a\nb", "a\rb", "a\tb", "a\x7f"})
        EXPECT_NE(launcherRefusal(text), "") << text;
    EXPECT_EQ(launcherRefusal("my: notes\\v2 = ünï $HOME `x` it's"), "");
}

// The desktop's own tools read the launcher: the validator accepts it and a launch hands the
// program exactly its argument, in the working folder it names.
TEST(DesktopEntry, TheDesktopStartsExactlyWhatWasWritten) {
    // Skips the test when either tool is missing.
    const std::string validator = toolPath("desktop-file-validate");
    const std::string gio = toolPath("gio");
    if (validator.empty() || gio.empty()) GTEST_SKIP() << "desktop-file-utils or gio is not installed";
    test::TempDir dir;
    // The folder and description are full of characters the shell and the Exec parser treat
    // specially, so any quoting slip would change the path the program receives.
    const std::string folder = dir.file("prog dir $HOME `x` it's") + "/";
    const std::string description = "my: notes\\v2 = \"ünï\"";
    fs::create_directories(folder);
    fs::create_directories(dir.file("home"));
    // The script writes its working folder and each argument in brackets to args.part, then
    // renames it. This way the wait loop below never reads a half-written file.
    dir.write("prog dir $HOME `x` it's/Arkelon",
              "#!/bin/sh\n{ pwd; for a; do printf '[%s]\\n' \"$a\"; done; } > \"" + dir.file("args") +
                  ".part\" && mv \"" + dir.file("args") + ".part\" \"" + dir.file("args") + "\"\n");
    fs::permissions(folder + "Arkelon", fs::perms(0755));
    const std::string launcher = dir.file("home/notes.desktop");
    ASSERT_EQ(writeLauncher(launcher, entryFor(folder, description), false).write, LauncherWrite::Written);

    const test::ProgramRun validated = test::runProgram(validator, {launcher}, dir.path());
    EXPECT_EQ(validated.status, 0) << validated.out << validated.err;
    const test::ProgramRun launched = test::runProgram(
        gio, {"launch", launcher}, dir.path(),
        {{"HOME", dir.file("home")}, {"XDG_DATA_HOME", dir.file("home/data")}, {"DISPLAY", std::nullopt}});
    ASSERT_EQ(launched.status, 0) << launched.err;
    // gio returns once the program is started, not when it ends.
    for (int wait = 0; wait < 300 && !fs::exists(dir.file("args")); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The expected output is the working folder without its trailing slash, followed by exactly
    // one argument: the whole .dat path.
    EXPECT_EQ(dir.read("args"), folder.substr(0, folder.size() - 1) + "\n[" + folder + description + ".dat]\n");
}

// A file whose marker says false counts as foreign and is left untouched unless overwriting is
// asked for. Once it has been rewritten it carries the marker set to true, so the next write goes
// through unasked. The written launcher is executable (0755).
TEST(DesktopEntry, OnlyOurOwnLauncherIsReplacedUnasked) {
    test::TempDir dir;
    const DesktopEntry entry = entryFor("/p/", "notes");
    dir.write("theirs.desktop", "[Desktop Entry]\nName=theirs\nX-Arkelon-ItemShortcut=false\n");
    EXPECT_EQ(writeLauncher(dir.file("theirs.desktop"), entry, false).write, LauncherWrite::Foreign);
    EXPECT_EQ(dir.read("theirs.desktop"), "[Desktop Entry]\nName=theirs\nX-Arkelon-ItemShortcut=false\n");
    EXPECT_EQ(writeLauncher(dir.file("theirs.desktop"), entry, true).write, LauncherWrite::Written);
    EXPECT_EQ(writeLauncher(dir.file("theirs.desktop"), entry, false).write, LauncherWrite::Written);
    EXPECT_EQ(dir.read("theirs.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=notes\nComment=Arkelon Item Shortcut\n"
              "Exec=\"/p/Arkelon\" \"/p/notes.dat\"\nPath=/p/\nIcon=/p/arkelon.png\nTerminal=false\n"
              "X-Arkelon-ItemShortcut=true\n");
    EXPECT_EQ(fs::status(dir.file("theirs.desktop")).permissions(), fs::perms(0755));
}

// 252 characters plus ".desktop" is longer than a file name may be. The reason carries the
// system's error text, and the folder must stay empty, with no partial or temporary file left
// behind.
TEST(DesktopEntry, AFailedWriteSaysWhyAndLeavesNothing) {
    test::TempDir dir;
    const LauncherResult result =
        writeLauncher(dir.file(std::string(252, 'n') + ".desktop"), entryFor("/p/", "n"), false);
    EXPECT_EQ(result.write, LauncherWrite::Failed);
    EXPECT_EQ(result.reason, "Error: File name too long");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace arkelon
