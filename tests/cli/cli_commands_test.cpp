/*
 * Checks the subcommand table against the tool's help output, and checks that names not in the
 * table are refused before anything runs. Each entry must answer --help and -h with its own usage
 * line and appear in the general help. Unknown or misspelt names must fail as usage errors and
 * leave the vault untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/command_table.h"
#include "cli_fixture.h"

namespace arkelon {
namespace {

using test::CliRun;

class CliCommandsTest : public ::testing::Test, public test::CliFixture {};

TEST_F(CliCommandsTest, EveryCommandInTheTableAnswersHelpWithItsSynopsis) {
    const CliRun general = cli({"--help"});
    ASSERT_EQ(general.status, 0);
    // For every table entry, both help flags must exit with 0, print a usage line at the very
    // start of the output and write nothing to stderr.
    for (const cli::Command& command : cli::commandTable()) {
        const std::string name(command.name);
        const std::string usage = "Usage: arkelon-cli " + std::string(command.synopsis) + "\n";
        for (const char* help : {"--help", "-h"}) {
            const CliRun run = cli({name, help});
            EXPECT_EQ(run.status, 0) << name << " " << help;
            // rfind with start 0 can only match at position 0, so this checks that the output
            // begins with the usage line.
            EXPECT_EQ(run.out.rfind(usage, 0), 0u) << run.out;
            EXPECT_TRUE(run.err.empty()) << run.err;
        }
        // The general help lists each synopsis on its own line, indented by two spaces.
        EXPECT_NE(general.out.find("\n  " + std::string(command.synopsis) + "\n"), std::string::npos) << name;
    }
}

TEST_F(CliCommandsTest, AnUnknownCommandIsAUsageErrorThatRunsNothing) {
    ASSERT_EQ(cli({"create", vault}).status, 0);
    const std::string before = dir.read("v.ddb");
    // Names near real ones, and real ones written otherwise, are no commands either.
    for (const char* name : {"bogus", "decrypts", "Decrypt", "encrypt ", "lis", "-x", "--list"}) {
        const CliRun run = cli({name, vault});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(run.err, "arkelon-cli: '" + std::string(name) + "' is not a subcommand\nTry 'arkelon-cli --help'.\n");
    }
    // The vault bytes are unchanged and no secure copy appeared, so no command ran.
    EXPECT_EQ(dir.read("v.ddb"), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("v.ddbs")));
}

}  // namespace
}  // namespace arkelon
