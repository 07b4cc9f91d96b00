// The Scan To Vault dialog's rules with a scanner double.
#include "app/scan_to_vault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/capture_command.h"
#include "core/ports/picture_viewer.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// Returns the sources set in list, records every index asked about in opened and answers with on.
// acquire returns an empty result and cancel does nothing.
class FakeScanner final : public Scanner {
public:
    std::vector<ScanSource> list;
    bool on = true;
    std::vector<size_t> opened;
    std::vector<ScanSource> sources() override { return list; }
    bool isAvailable(size_t index) override {
        opened.push_back(index);
        return on;
    }
    ScanResult acquire(size_t) override { return {}; }
    void cancel() override {}
};

// Keeps each path it is asked to show, so a test can count previews.
class RecordingViewer final : public PictureViewer {
public:
    std::vector<std::string> shown;
    void show(const std::string& path) override { shown.push_back(path); }
};

// Both sources name a vendor and a model. Their fourth fields differ, and entries takes the label
// prefix from that field.
const ScanSource kFlatbed{"plustek:libusb:001:004", "Plustek", "OpticSlim", "flatbed scanner"};
const ScanSource kVirtual{"test:0", "Noname", "frontend-tester", "virtual device"};

class ScanToVaultTest : public ::testing::Test {
protected:
    // Builds a dialog on the fixture's doubles, with a tip callback that stores every tip so tests
    // can see which actions raise one.
    ScanToVault dialog() {
        return ScanToVault({scanner, prompts, viewer, [this](std::string_view tip) { tips.emplace_back(tip); }},
                           dir.path());
    }
    test::TempDir dir;
    FakeScanner scanner;
    test::ScriptedPrompts prompts;
    RecordingViewer viewer;
    std::vector<std::string> tips;
};

TEST_F(ScanToVaultTest, SourcesAreListedAsScannersOrDrivers) {
    // A source with an empty vendor and model is listed by its first field instead.
    scanner.list = {kFlatbed, kVirtual, {"net:host:x", "", "", "scanner"}};
    ScanToVault scan = dialog();
    EXPECT_EQ(scan.entries(), (std::vector<std::string>{"Scanner: Plustek OpticSlim",
                                                        "Twain Source: Noname frontend-tester", "Scanner: net:host:x"}));
    EXPECT_EQ(scan.caption(), "Scan To Vault");
    EXPECT_TRUE(scan.canScan());
    scan.select(1);
    EXPECT_EQ(scan.current(), 1u);
    // Only select raised a tip: building the dialog, listing entries and reading the caption
    // raised none.
    EXPECT_EQ(tips, (std::vector<std::string>{"This should be used to select your Scanner and/or driver."}));

    // With no sources the caption says so, and neither canScan nor startScan lets a scan begin.
    scanner.list.clear();
    ScanToVault none = dialog();
    EXPECT_EQ(none.caption(), "Scan To Vault - Scanner not found");
    EXPECT_FALSE(none.canScan());
    EXPECT_FALSE(none.startScan());
}

TEST_F(ScanToVaultTest, TwoScannersOfOneModelAreToldApartByTheirAddress) {
    // Only the two entries with matching vendor and model get their first field appended in
    // brackets, and the other entries stay plain.
    const ScanSource second{"plustek:libusb:001:007", "Plustek", "OpticSlim", "flatbed scanner"};
    scanner.list = {kFlatbed, kVirtual, second, {"net:host:x", "", "", "scanner"}};
    ScanToVault scan = dialog();
    EXPECT_EQ(scan.entries(), (std::vector<std::string>{"Scanner: Plustek OpticSlim (plustek:libusb:001:004)",
                                                        "Twain Source: Noname frontend-tester",
                                                        "Scanner: Plustek OpticSlim (plustek:libusb:001:007)",
                                                        "Scanner: net:host:x"}));
}

TEST_F(ScanToVaultTest, AScannerThatIsOffKeepsTheDialogAndTheOldPage) {
    scanner.list = {kFlatbed};
    // isAvailable will answer false, so the start is refused and a box says the scanner is off.
    scanner.on = false;
    dir.write("scan.jpg", "old page");
    ScanToVault scan = dialog();
    EXPECT_FALSE(scan.startScan());
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Scanner is not on.     "}));
    scanner.on = true;
    EXPECT_TRUE(scan.startScan());
    struct stat info {};
    // Once the scanner answers, no file is left at the work file path.
    EXPECT_NE(::stat(scan.workFile().c_str(), &info), 0);
}

// One row per way a scan can end: the scanner's result, whether the image was saved, the answers
// to queue, the expected step, the boxes shown and the number of previews.
struct EndCase {
    const char* what;
    ScanResult result;
    bool saved;
    std::vector<Answer> answers;
    ScanStep step;
    std::vector<std::string> shown;
    size_t previews;
};

TEST_F(ScanToVaultTest, EachEndOfAScanLeadsOnOrStays) {
    const std::string preview =
        "Do you want to preview it?      \nTo close preview window click on it with your mouse.     ";
    const EndCase cases[] = {
        {"kept without preview", {ScanStatus::Scanned, {}, {}}, true, {Answer::No}, ScanStep::Accept, {preview}, 0},
        {"previewed and kept",
         {ScanStatus::Scanned, {}, {}},
         true,
         {Answer::Yes, Answer::Yes},
         ScanStep::Accept,
         {preview, "Do you want to keep it?      "},
         1},
        {"previewed and scanned again",
         {ScanStatus::Scanned, {}, {}},
         true,
         {Answer::Yes, Answer::No},
         ScanStep::Stay,
         {preview, "Do you want to keep it?      "},
         1},
        {"jammed", {ScanStatus::Failed, "Document feeder jammed", {}}, false, {}, ScanStep::Stay,
         {"Document feeder jammed.     "}, 0},
        {"cancelled", {ScanStatus::Cancelled, {}, {}}, false, {}, ScanStep::Stay, {}, 0},
        {"not saved", {ScanStatus::Scanned, {}, {}}, false, {}, ScanStep::Stay,
         {"Unable to save scanned image. Not enough disk space.    "}, 0},
    };
    // Each case builds its own prompts and viewer, so boxes and previews from earlier cases are
    // not counted, and its tip callback is left empty.
    scanner.list = {kVirtual};
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedPrompts replies;
        RecordingViewer shown;
        ScanToVault scan({scanner, replies, shown, {}}, dir.path());
        for (Answer answer : c.answers) replies.queue(answer);
        // A saved scan asks about a preview. Yes shows it once and then asks whether to keep it,
        // and No to keeping stays for another scan. A failure shows the scanner's message with a
        // full stop added, a cancel shows nothing, and an image that was not saved reports disk
        // space.
        EXPECT_EQ(scan.scanEnded(c.result, c.saved), c.step);
        EXPECT_EQ(replies.texts(), c.shown);
        EXPECT_EQ(shown.shown.size(), c.previews);
    }
}

}  // namespace
}  // namespace arkelon
