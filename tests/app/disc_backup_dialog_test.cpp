/*
 * Tests the disc backup dialog model against a scripted burner. open scans for drives unless there
 * is no archive. select sets the status text and which controls are enabled. burn and erase run on
 * the burner and report progress through the redraw callback, drawing each new status text once.
 * The fixture's callbacks record every redraw together with the control states, count waits and
 * collect tips, so the tests can check the sequence of what is shown.
 */
#include "app/disc_backup_dialog.h"

#include <gtest/gtest.h>

#include "support/scripted_disc_burner.h"

namespace arkelon {
namespace {

using test::ScriptedDiscBurner;

struct Seen {
    std::string status;
    bool list, burn, erase;
};

class DiscBackupDialogTest : public ::testing::Test {
protected:
    DiscBackupDialog make(std::string archive = "/p/Backup/v.ddb") {
        // Redraws are recorded only after a test points dialog at the one under test, so draws
        // before that are dropped.
        return DiscBackupDialog(burner, std::move(archive), [this] { record(); }, [this] { ++waits; },
                                [this](std::string_view sentence) { tips.emplace_back(sentence); });
    }
    void record() {
        if (dialog) seen.push_back({dialog->status(), dialog->listEnabled(), dialog->burnEnabled(), dialog->eraseEnabled()});
    }
    // Every status as drawn, a repeat included.
    std::vector<std::string> statuses() const {
        std::vector<std::string> texts;
        for (const Seen& s : seen) texts.push_back(s.status);
        return texts;
    }

    ScriptedDiscBurner burner;
    DiscBackupDialog* dialog = nullptr;
    std::vector<Seen> seen;
    std::vector<std::string> tips;
    int waits = 0;
};

TEST_F(DiscBackupDialogTest, DrivesDecideTheStatusAndTheControls) {
    struct Case {
        std::vector<DiscDrive> drives;
        int select;
        std::string status;
        bool list, burn;
    };
    // With several drives, the selected one decides. A drive that cannot write still allows
    // listing, but not burn or erase.
    const Case cases[] = {
        {{}, 0, "No burner found.", false, false},
        {{{"/dev/sr0", "HL-DT-ST DVDRAM", true}}, 0, "Ready to burn.", true, true},
        {{{"/dev/sr0", "A reader", false}, {"/dev/sr1", "A writer", true}}, 0, "Not a valid burner.", true, false},
        {{{"/dev/sr0", "A reader", false}, {"/dev/sr1", "A writer", true}}, 1, "Ready to burn.", true, true},
    };
    for (const Case& c : cases) {
        burner.drives_ = c.drives;
        DiscBackupDialog d = make();
        d.open();
        d.select(c.select);
        EXPECT_EQ(d.status(), c.status);
        EXPECT_EQ(d.listEnabled(), c.list);
        EXPECT_EQ(d.burnEnabled(), c.burn);
        // Erase is enabled exactly when burn is.
        EXPECT_EQ(d.eraseEnabled(), c.burn);
    }
    // Opened twice, each drive is listed once each time.
    burner.drives_ = {{"/dev/sr0", "One", true}};
    DiscBackupDialog d = make();
    d.open();
    // A second open does not add the drive again, so the list holds one entry.
    d.open();
    EXPECT_EQ(d.drives().size(), 1u);
    // No archive: nothing to burn, no drive asked for.
    const int scans = burner.scans;
    // An empty archive path leaves burn and erase off and never asks the burner for drives, which
    // the unchanged scan counter shows.
    DiscBackupDialog none = make("");
    none.open();
    EXPECT_FALSE(none.burnEnabled() || none.eraseEnabled());
    EXPECT_EQ(burner.scans, scans);
}

TEST_F(DiscBackupDialogTest, BurnShowsEachPercentOnceThenTheEndAndStaysDisabled) {
    burner.drives_ = {{"stdio:/x.iso", "stdio:/x.iso", true}};
    burner.reports = {{DiscStage::Writing, -1}, {DiscStage::Writing, 0},  {DiscStage::Writing, 0},
                      {DiscStage::Writing, 7},  {DiscStage::Writing, 7},  {DiscStage::Writing, 100},
                      {DiscStage::Finalizing, -1}, {DiscStage::Finalizing, -1}};
    DiscBackupDialog d = make();
    dialog = &d;
    d.open();
    // Draws from open are dropped, so only the burn's draws are checked.
    seen.clear();
    d.burn();
    EXPECT_EQ(burner.calls, std::vector<std::string>{"burn stdio:/x.iso /p/Backup/v.ddb Archive"});
    // Each text drawn once: a repeated percentage only keeps the view alive.
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Ready to burn.", "Writing archive... Please wait...", "Completed 7%",
                                                    "Completed 100%", "Finalizing disk...", "Done..."}));
    // waits counts calls to the wait callback during the burn, including those for repeated
    // reports.
    EXPECT_GT(waits, 0);
    // Unlike erase, a finished burn leaves every control disabled, and busy is cleared.
    EXPECT_FALSE(d.listEnabled() || d.burnEnabled() || d.eraseEnabled());
    EXPECT_FALSE(d.busy());
}

TEST_F(DiscBackupDialogTest, EveryFailureHasItsOwnStatusText) {
    const std::pair<DiscResult, std::string> cases[] = {
        {DiscResult::UnableToInitialize, "Unable to initialize drive."},
        {DiscResult::UnableToCreateIso, "Unable to create ISO image."},
        {DiscResult::UnableToAddArchive, "Unable to add archive."},
        {DiscResult::UnableToSetDrive, "Unable to set drive."},
        {DiscResult::NotReady, "Drive is not ready."},
        {DiscResult::AlreadyFinalized, "Disk is already finalized."},
        {DiscResult::NoRoom, "Disk is too small for the archive."},
        {DiscResult::UnknownError, "Unknown burner error."},
        {DiscResult::UnableToCreateImage, "Unable to create disk image."},
        {DiscResult::UnableToWrite, "Unable to write disk image."},
        {DiscResult::UnableToGetDiscInfo, "Unable to get disk info."},
        {DiscResult::NotErasable, "Disk is not erasable."},
        {DiscResult::UnableToErase, "Unable to erase disk."},
    };
    burner.drives_ = {{"/dev/sr0", "Drive", true}};
    for (const auto& [result, text] : cases) {
        burner.result = result;
        // A new dialog for each case, so no earlier status carries over.
        DiscBackupDialog d = make();
        d.open();
        d.burn();
        EXPECT_EQ(d.status(), text);
    }
}

TEST_F(DiscBackupDialogTest, EraseSaysWhatItDoesAndGivesTheControlsBack) {
    burner.drives_ = {{"/dev/sr0", "Drive", true}};
    burner.reports = {{DiscStage::Erasing, -1}, {DiscStage::Erasing, -1}};
    DiscBackupDialog d = make();
    dialog = &d;
    d.open();
    seen.clear();
    d.erase();
    // Erase sends its one tip sentence through the tip callback.
    EXPECT_EQ(tips, std::vector<std::string>{"This should be used erase a CD or a DVD disk in your drive."});
    // Erase first checks the disc, then erases. The two identical Erasing reports draw one text.
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Ready to burn.", "Verifying disk info.", "Erasing Disk...",
                                                    "Done..."}));
    // The first draw of the erase already shows every control off.
    EXPECT_FALSE(seen.front().burn || seen.front().erase || seen.front().list) << "disabled while erasing";
    // A finished erase turns the controls back on.
    EXPECT_TRUE(d.listEnabled() && d.burnEnabled() && d.eraseEnabled());

    // A failure during erase uses the same status texts as burn.
    burner.result = DiscResult::NotErasable;
    d.erase();
    EXPECT_EQ(d.status(), "Disk is not erasable.");
}

TEST_F(DiscBackupDialogTest, NothingSelectedIsNotAValidSelection) {
    DiscBackupDialog d = make();
    // Without open, no drive is listed or selected, so burn stops at the selection check before
    // calling the burner.
    d.burn();
    EXPECT_EQ(d.status(), "Drive selection is not valid.");
    EXPECT_TRUE(burner.calls.empty());
}

}  // namespace
}  // namespace arkelon
