/*
 * Keeps the CD/DVD Backup dialog's state apart from its widgets. open fills the drive list from
 * the burner and selects the first drive, and select uses that drive's canBurn flag to turn Burn
 * and Erase on or off. burn and erase pass the chosen drive's address to the burner with a
 * callback that turns its progress reports into status text. Every change of status or controls
 * goes through setStatus or setControls, which call changed_ so the view redraws. busy_ is set
 * only while a burner call runs, and a second Burn or Erase in that time returns at once.
 */
#include "app/disc_backup_dialog.h"

#include <utility>

namespace arkelon {

namespace {
// Drives the burner reports past this many are skipped and never listed.
constexpr size_t kMaxDrives = 100;
}

DiscBackupDialog::DiscBackupDialog(DiscBurner& burner, std::string archive, std::function<void()> changed,
                                   std::function<void()> waiting, std::function<void(std::string_view sentence)> tip)
    : burner_(burner),
      archive_(std::move(archive)),
      changed_(std::move(changed)),
      waiting_(std::move(waiting)),
      tip_(std::move(tip)) {}

void DiscBackupDialog::open() {
    drives_.clear();
    selected_ = -1;
    // An empty archive leaves no drives, no selection and every control off, so nothing can be
    // burned or erased.
    if (archive_.empty()) {
        setControls(false);
        return;
    }
    for (DiscDrive& drive : burner_.drives())
        if (drives_.size() < kMaxDrives) drives_.push_back(std::move(drive));
    listEnabled_ = !drives_.empty();
    select(drives_.empty() ? -1 : 0);
}

void DiscBackupDialog::select(int index) {
    if (drives_.empty()) {
        listEnabled_ = false;
        burnEnabled_ = eraseEnabled_ = false;
        setStatus("No burner found.");
        return;
    }
    // An index outside the list keeps the previous selection and status unchanged.
    if (index < 0 || index >= static_cast<int>(drives_.size())) return;
    selected_ = index;
    const bool ready = drives_[index].canBurn;
    burnEnabled_ = eraseEnabled_ = ready;
    setStatus(ready ? "Ready to burn." : "Not a valid burner.");
}

void DiscBackupDialog::burn() {
    if (busy_) return;
    // The drive or its disc may be spent after a burn: the controls stay off until the dialog closes.
    setControls(false);
    if (selected_ < 0) {
        setStatus("Drive selection is not valid.");
        return;
    }
    busy_ = true;
    shownPercent_ = 0;
    finalizing_ = false;
    setStatus("Writing archive... Please wait...");
    // The call returns only with the final result; meanwhile each progress report goes through
    // showProgress, which sets the status or calls waiting_.
    const DiscResult result = burner_.burn(drives_[selected_].address, archive_, "Archive",
                                           [this](const DiscProgress& progress) { showProgress(progress); });
    busy_ = false;
    setStatus(discResultText(result));
}

void DiscBackupDialog::erase() {
    if (busy_) return;
    if (tip_) tip_(kEraseTip);
    setControls(false);
    std::string_view ending = "Drive selection is not valid.";
    if (selected_ >= 0) {
        busy_ = true;
        setStatus("Verifying disk info.");
        ending = discResultText(burner_.erase(drives_[selected_].address, [this](const DiscProgress& progress) {
            showProgress(progress);
        }));
        busy_ = false;
    }
    listEnabled_ = !drives_.empty();
    // Unlike burn, erase turns the list back on, and Burn and Erase too when the selected drive
    // can burn.
    burnEnabled_ = eraseEnabled_ = selected_ >= 0 && drives_[selected_].canBurn;
    setStatus(ending);
}

void DiscBackupDialog::showProgress(const DiscProgress& progress) {
    switch (progress.stage) {
        case DiscStage::Erasing:
            // Repeated Erasing reports only call waiting_, so the status is set and redrawn once.
            if (status_ == "Erasing Disk...") return wait();
            setStatus("Erasing Disk...");
            break;
        case DiscStage::Finalizing:
            if (finalizing_) return wait();
            finalizing_ = true;
            setStatus("Finalizing disk...");
            break;
        case DiscStage::Writing:
            // For example, writing reports of 12, 12 and 13 percent show "Completed 12%" once and
            // then "Completed 13%"; reports after finalizing began or with a negative percent only
            // wait.
            if (finalizing_ || progress.percent < 0 || progress.percent == shownPercent_) return wait();
            shownPercent_ = progress.percent;
            setStatus("Completed " + std::to_string(progress.percent) + "%");
            break;
    }
}

void DiscBackupDialog::wait() {
    if (waiting_) waiting_();
}

void DiscBackupDialog::setStatus(std::string_view text) {
    status_ = text;
    if (changed_) changed_();
}

void DiscBackupDialog::setControls(bool enabled) {
    listEnabled_ = burnEnabled_ = eraseEnabled_ = enabled;
    if (changed_) changed_();
}

}  // namespace arkelon
