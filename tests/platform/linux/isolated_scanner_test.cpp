// Scanning through `arkelon-cli scan` in a process of its own: SANE's test scanner for the real
// path, and stand-in programs for the ways a backend can misbehave.
#include "platform/linux/isolated_scanner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/linux/ppm_page.h"
#include "support/sane_test_backend.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// The SANE test backend lists two devices, and the second is "test:1". isAvailable accepts index 1
// of the two but not index 2.
TEST(IsolatedScanner, ReadsTheTestScannerThroughTheTool) {
    test::configureSaneTestScanner("");
    IsolatedScanner scanner(ARKELON_CLI_PATH);
    const std::vector<ScanSource> sources = scanner.sources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[1].name, "test:1");
    EXPECT_EQ(sources[1].vendor, "Noname");
    EXPECT_EQ(sources[1].model, "frontend-tester");
    EXPECT_EQ(sources[1].type, "virtual device");
    EXPECT_TRUE(scanner.isAvailable(1));
    EXPECT_FALSE(scanner.isAvailable(2));
    const ScanResult page = scanner.acquire(0);
    // page.text holds the tool's failure words, printed if the scan did not succeed.
    ASSERT_EQ(page.status, ScanStatus::Scanned) << page.text;
    // 80 x 100 mm at 50 dpi, in colour.
    EXPECT_EQ(page.page.width, 157);
    EXPECT_EQ(page.page.height, 196);
    // Three bytes per pixel with no row padding: 157 × 196 × 3 = 92316.
    EXPECT_EQ(page.page.rgb.size(), 157u * 196u * 3u);
}

// Each status is forced through the test backend. The result's text must be SANE's own message for
// it, passed through unchanged.
TEST(IsolatedScanner, AFailingDeviceGivesItsOwnWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"SANE_STATUS_JAMMED", "Document feeder jammed"},
        {"SANE_STATUS_NO_DOCS", "Document feeder out of documents"},
        {"SANE_STATUS_COVER_OPEN", "Scanner cover is open"},
        {"SANE_STATUS_IO_ERROR", "Error during device I/O"},
    };
    for (const auto& [code, words] : cases) {
        SCOPED_TRACE(code);
        test::configureSaneTestScanner(std::string("read-status-code \"") + code + "\"\n");
        IsolatedScanner scanner(ARKELON_CLI_PATH);
        // Sources are listed first, as in each acquire here except the missing-tool case.
        scanner.sources();
        const ScanResult result = scanner.acquire(0);
        EXPECT_EQ(result.status, ScanStatus::Failed);
        EXPECT_EQ(result.text, words);
    }
}

TEST(IsolatedScanner, AScanIsCancelledFromAnotherThreadAndTheDeviceIsFreeAfterwards) {
    // A large page: whether the cancel comes before the tool started or during the read, the
    // scan ends cancelled.
    test::configureSaneTestScanner("resolution 300.0\nbr_x 200.0\nbr_y 200.0\n");
    IsolatedScanner scanner(ARKELON_CLI_PATH);
    scanner.sources();
    ScanResult result;
    // acquire blocks until the tool ends, so it runs on its own thread while this one cancels.
    std::thread reading([&] { result = scanner.acquire(0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    scanner.cancel();
    reading.join();
    EXPECT_EQ(result.status, ScanStatus::Cancelled);
    // After the cancel the device is still listed as available, and a normal scan then succeeds.
    // This shows the stopped tool let go of it.
    EXPECT_TRUE(scanner.isAvailable(0));
    test::configureSaneTestScanner("");
    const ScanResult next = scanner.acquire(0);
    EXPECT_EQ(next.status, ScanStatus::Scanned) << next.text;
}

// A stand-in for the tool: lists one scanner, then scans as `behaviour` says.
std::string standIn(const test::TempDir& dir, const std::string& behaviour) {
    dir.write("scan-tool", "#!/bin/sh\n"
                           "if [ \"$2\" = --devices ]; then printf 'fake:0\\tMaker\\tModel\\tflatbed scanner\\n'; exit 0; fi\n" +
                               behaviour + "\n");
    // Mode 0700 makes the script executable for the test's user.
    chmod(dir.file("scan-tool").c_str(), 0700);
    return dir.file("scan-tool");
}

TEST(IsolatedScanner, AToolThatMisbehavesNeverHoldsTheCallerForLong) {
    struct Case {
        const char* what;
        std::string behaviour;
        bool cancel;
        ScanStatus status;
        std::string text;
        int width;
    };
    const Case cases[] = {
        // The answer is complete; letting go of the device then hangs.
        {"hangs after the page", "printf 'P6\\n2 1\\n255\\nabcdef'; exec sleep 60 >/dev/null 2>&1", false,
         ScanStatus::Scanned, "", 2},
        {"hangs after its words", "echo 'arkelon-cli: Scanner cover is open' >&2; exec sleep 60 >/dev/null 2>&1",
         false, ScanStatus::Failed, "Scanner cover is open", 0},
        {"dies without a word", "kill -9 $$", false, ScanStatus::Failed, "The scanner stopped answering", 0},
        {"a page cut short", "printf 'P6\\n2 1\\n255\\nabc'", false, ScanStatus::Failed,
         "The scanner stopped answering", 0},
        // Deaf to the cancel: it is stopped after a grace period. It says when it has become deaf.
        {"ignores the cancel", "trap '' TERM; : > \"${0%/*}/deaf\"; exec sleep 60", true, ScanStatus::Cancelled, "",
         0},
        {"says no image", "echo 'arkelon-cli: the scanner gave no image.' >&2; exit 3", false, ScanStatus::NoImage,
         "", 0},
    };
    // Each case gets a fresh folder and tool, so one case's "deaf" marker cannot trigger another
    // case's cancel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDir dir;
        IsolatedScanner scanner(standIn(dir, c.behaviour));
        ASSERT_EQ(scanner.sources().size(), 1u);
        ScanResult result;
        std::thread reading([&] { result = scanner.acquire(0); });
        if (c.cancel) {
            // The cancel is sent only after the script has written its marker, that is, once it
            // ignores TERM. The scanner must then stop it on its own. The 20-second limit keeps a
            // broken case from waiting forever.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!std::filesystem::exists(dir.file("deaf")) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_TRUE(std::filesystem::exists(dir.file("deaf")));
            scanner.cancel();
        }
        reading.join();
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.text, c.text);
        // Every result other than a full page leaves the page empty, with width 0.
        EXPECT_EQ(result.page.width, c.width);
    }
}

// A tool that cannot be started gives no sources, and acquire reports Failed instead of hanging or
// throwing.
TEST(IsolatedScanner, AMissingToolMeansNoScanner) {
    IsolatedScanner scanner("/nonexistent/arkelon-cli");
    EXPECT_TRUE(scanner.sources().empty());
    EXPECT_FALSE(scanner.isAvailable(0));
    EXPECT_EQ(scanner.acquire(0).status, ScanStatus::Failed);
}

TEST(PpmPage, ReadsBackWhatItWroteAndNothingElse) {
    // A page 2 pixels wide and 1 high needs six RGB bytes.
    const ScannedPage page{2, 1, {1, 2, 3, 4, 5, 6}};
    const std::optional<ScannedPage> back = parsePpm(ppmBytes(page));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->height, 1);
    EXPECT_EQ(back->rgb, page.rgb);
    // Each input must be rejected: an empty string, the P5 magic, a 65535 maxval, one byte too
    // many, one byte too few, a negative width, a missing height, and a width too large.
    for (const char* bad : {"", "P5\n2 1\n255\nabcdef", "P6\n2 1\n65535\nabcdef", "P6\n2 1\n255\nabcdefg",
                            "P6\n2 1\n255\nabcde", "P6\n-2 1\n255\n", "P6\n2\n", "P6\n99999999999 1\n255\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parsePpm(bad));
    }
}

}  // namespace
}  // namespace arkelon
