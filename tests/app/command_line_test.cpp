/*
 * Tests how one start-up argument picks the start mode and path, and how a scheduled task file is
 * read. parseCommandLine strips surrounding quotes for the path and the suffix check but counts
 * them in the length check, and it matches suffixes case-sensitively. An argument it does not
 * recognise opens the main window with no path. readTaskFile keeps the last Email line before the
 * first Vault line.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace arkelon {
namespace {

struct LineCase {
    std::string argument;
    StartMode mode;
    std::string path;
};

TEST(CommandLine, ChoosesModeBySuffixAndLength) {
    // A vault path must be at least 9 characters long: C:\vv.ddb has exactly 9 and is taken, and
    // the quoted /ab.ddb reaches 9 only with its quotes.
    const LineCase cases[] = {
        {"", StartMode::MainWindow, ""},
        {"C:\\v.ddb", StartMode::MainWindow, ""},  // 8 characters: too short to name a vault
        {"C:\\vv.ddb", StartMode::MainWindow, "C:\\vv.ddb"},
        {"/tmp/a.ddbs", StartMode::MainWindow, "/tmp/a.ddbs"},
        {"\"/tmp/my vault.ddb\"", StartMode::MainWindow, "/tmp/my vault.ddb"},
        {"\"/a.ddb\"", StartMode::MainWindow, ""},  // quotes count towards the length...
        {"\"/a.ddb", StartMode::MainWindow, ""},
        {"\"/ab.ddb\"", StartMode::MainWindow, "/ab.ddb"},  // ...but not towards the suffix
        {"/tmp/x/A.DDB", StartMode::MainWindow, ""},
        {"/opt/arkelon/task.ini", StartMode::ScheduledSynchronize, "/opt/arkelon/task.ini"},
        {"\"/opt/arkelon/task.ini\"", StartMode::ScheduledSynchronize, "/opt/arkelon/task.ini"},
        {"/opt/arkelon/Task.ini", StartMode::MainWindow, ""},
        {"/home/u/Desktop/item.dat", StartMode::ItemShortcut, "/home/u/Desktop/item.dat"},
        {"/home/u/Desktop/item.DAT", StartMode::MainWindow, ""},
        {"/home/u/notes.txt", StartMode::MainWindow, ""},
    };
    for (const LineCase& c : cases) {
        const CommandLine line = parseCommandLine(c.argument);
        EXPECT_EQ(line.mode, c.mode) << c.argument;
        EXPECT_EQ(line.path, c.path) << c.argument;
    }
}

struct TaskCase {
    std::string content;
    std::string email;
    std::string vault;
};

TEST(TaskFile, ReadsEmailAndStopsAtVault) {
    // A later Email line replaces an earlier one, and lines other than Email and Vault are
    // skipped.
    const TaskCase cases[] = {
        {"Vault:/v/a.ddb\nHour:3\n", "", "/v/a.ddb"},
        {"Email:me@example.org\nVault:/v/a.ddb\n", "me@example.org", "/v/a.ddb"},
        {"Email:a@x.org\nEmail:b@x.org\nVault:/v/a.ddb\n", "b@x.org", "/v/a.ddb"},
        {"Vault:/v/a.ddb\nEmail:late@x.org\n", "", "/v/a.ddb"},  // reading stops at Vault
        {"Vault:/v/secure.DDBS\n", "", ""},                        // never unattended
        {"Vault:/v/a.ddb\r\nHour:3\r\n", "", "/v/a.ddb"},          // written on Windows
        {"Hour:3\nMins:5\n", "", ""},
        {"Vault:/" + std::string(600, 'v') + ".ddb\n", "", "/" + std::string(600, 'v') + ".ddb"},  // read whole
    };
    test::TempDir dir;
    for (const TaskCase& c : cases) {
        dir.write("task.ini", c.content);
        const TaskFile task = readTaskFile(dir.file("task.ini"));
        EXPECT_EQ(task.email, c.email) << c.content;
        EXPECT_EQ(task.vault, c.vault) << c.content;
    }
}

TEST(TaskFile, MissingFileNamesNoVault) {
    test::TempDir dir;
    // A missing file gives an empty vault instead of throwing.
    EXPECT_EQ(readTaskFile(dir.file("task.ini")).vault, "");
}

}  // namespace
}  // namespace arkelon
