// scan reads SANE's test scanner into a PPM file, and refuses command lines it cannot follow.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "platform/linux/ppm_page.h"
#include "support/sane_test_backend.h"

namespace arkelon {
namespace {

// The fixture supplies the tool runner cli and the temporary folder dir that both tests use.
class CliScanTest : public ::testing::Test, public test::CliFixture {};

TEST_F(CliScanTest, APageIsWrittenToTheFileGiven) {
    // The test backend is configured before the run, so that test:1 and test:0 name scanners the
    // tool can open.
    test::configureSaneTestScanner("");
    const test::CliRun run = cli({"scan", "test:1", "--to", "page.ppm"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<ScannedPage> page = parsePpm(dir.read("page.ppm"));
    ASSERT_TRUE(page);
    // These are the page dimensions the test backend delivers for test:1 under this configuration.
    EXPECT_EQ(page->width, 157);
    EXPECT_EQ(page->height, 196);
}

TEST_F(CliScanTest, WhatCannotBeScannedIsSaidWithItsStatus) {
    test::configureSaneTestScanner("");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string said;
    };
    // Status 2 marks a command line the tool refuses to follow, and 1 one it follows but cannot
    // carry out. said only has to appear somewhere in stderr, so a case may give just the start of
    // a longer message.
    const Case cases[] = {
        {{"scan", "test:0"}, 2, "scan needs --devices alone, or a DEVICE with --probe or --to FILE."},
        {{"scan", "--devices", "--probe"}, 2, "scan needs --devices alone"},
        {{"scan", "test:0", "--probe", "--to", "x.ppm"}, 2, "scan needs --devices alone"},
        {{"scan", "nothing:7", "--to", "x.ppm"}, 1, "there is no scanner nothing:7."},
        {{"scan", "nothing:7", "--probe"}, 1, "there is no scanner nothing:7."},
        {{"scan", "test:0", "--to", "no/such/folder/x.ppm"}, 1, "the page could not be written to no/such/folder/x.ppm."},
    };
    for (const Case& c : cases) {
        // Failures are labelled by the last argument, so two cases ending in x.ppm share a label.
        SCOPED_TRACE(c.arguments.back());
        const test::CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace arkelon
