// SANE's own test scanner, configured through a private configuration folder, read in this
// process. Failures and cancels are read through a process of their own (isolated_scanner_test).
#include "platform/linux/sane_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <cstdlib>
#include <fstream>

#include "support/sane_test_backend.h"

namespace arkelon {
namespace {

void configure(const std::string& options, const std::string& backends = "test\n") {
    test::configureSaneTestScanner(options, backends);
}

TEST(SaneScanner, TheTestBackendListsItsTwoVirtualDevices) {
    configure("");
    SaneScanner scanner;
    const auto sources = scanner.sources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].name, "test:0");
    EXPECT_EQ(sources[1].name, "test:1");
    EXPECT_EQ(sources[0].vendor, "Noname");
    EXPECT_EQ(sources[0].model, "frontend-tester");
    EXPECT_EQ(sources[0].type, "virtual device");
    EXPECT_TRUE(scanner.isAvailable(1));
    EXPECT_FALSE(scanner.isAvailable(2));
}

TEST(SaneScanner, NoBackendMeansNoScanner) {
    configure("", "");
    SaneScanner scanner;
    EXPECT_TRUE(scanner.sources().empty());
    EXPECT_FALSE(scanner.isAvailable(0));
    EXPECT_EQ(scanner.acquire(0).status, ScanStatus::Failed);
}

ScanResult scanWith(const std::string& options) {
    configure(options);
    SaneScanner scanner;
    scanner.sources();
    return scanner.acquire(0);
}

// What scanimage, SANE's own frontend, reads with the same configuration: 8-bit RGB (the high
// byte of 16-bit samples), or nothing when it is missing.
std::optional<ScannedPage> scanimagePage() {
    const std::string command = "scanimage -d test:0 --format=pnm 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, got);
    if (pclose(pipe) != 0) return std::nullopt;
    // "P6\n# comment\nW H\nMAX\n" then the samples, 16-bit ones big-endian.
    std::istringstream header(bytes);
    std::string magic, comment;
    int maximum = 0;
    ScannedPage page;
    std::getline(header, magic);
    std::getline(header, comment);
    header >> page.width >> page.height >> maximum;
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t sampleBytes = maximum > 255 ? 2 : 1;
    for (size_t i = start; i < bytes.size(); i += sampleBytes) page.rgb.push_back(static_cast<unsigned char>(bytes[i]));
    return page;
}

TEST(SaneScanner, PagesReadAsSanesOwnFrontendReadsThem) {
    if (std::system("command -v scanimage >/dev/null") != 0) GTEST_SKIP() << "sane-utils is not installed";
    // Grey by default in the backend: the scan asks for colour itself, as scanimage is told to.
    const char* cases[] = {"mode Gray\n", "three-pass true\n", "depth 16\n"};
    for (const char* options : cases) {
        SCOPED_TRACE(options);
        const ScanResult ours = scanWith(options);
        ASSERT_EQ(ours.status, ScanStatus::Scanned) << ours.text;
        configure(std::string(options) + "mode Color\n");
        const auto theirs = scanimagePage();
        ASSERT_TRUE(theirs);
        // 80 x 100 mm at 50 dpi.
        EXPECT_EQ(ours.page.width, 157);
        EXPECT_EQ(ours.page.height, 196);
        EXPECT_EQ(ours.page.width, theirs->width);
        EXPECT_EQ(ours.page.height, theirs->height);
        EXPECT_TRUE(ours.page.rgb == theirs->rgb);
    }
}

TEST(SaneScanner, AHandScannerOfUnknownHeightIsReadToItsEnd) {
    const ScanResult page = scanWith("hand-scanner true\n");
    ASSERT_EQ(page.status, ScanStatus::Scanned) << page.text;
    EXPECT_GT(page.page.width, 0);
    EXPECT_GT(page.page.height, 0);
    EXPECT_EQ(page.page.rgb.size(), static_cast<size_t>(page.page.width) * static_cast<size_t>(page.page.height) * 3);
}

}  // namespace
}  // namespace arkelon
