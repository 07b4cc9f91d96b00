/*
 * ChangeLogOptions holds the limit being edited (0 for off) and turns each dialog click into a
 * change of it or an action. Every click is ignored once result_ is set, so nothing runs after the
 * dialog is meant to close. erase and save also hold busy_ through their work, so a click arriving
 * while their boxes are up is ignored.
 */
#include "app/change_log_options.h"

#include <algorithm>

#include "core/ports/prompts.h"
#include "core/settings/settings_catalogue.h"
#include "core/store/change_log.h"

namespace arkelon {

namespace {

// Holds the busy flag for the length of one click.
class BusyScope {
public:
    // Sets the flag on entry and clears it when the scope ends, even if an exception leaves the
    // handler.
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};

}  // namespace

ChangeLogOptions::ChangeLogOptions(int limit, const Connection& connection, const ProgramFolders& folders,
                                   Prompts& prompts)
    : value_(limit), connection_(connection), folders_(folders), prompts_(prompts) {}

int ChangeLogOptions::selectedEntry() const {
    // An unlisted limit shows the first entry: a limit of 750 shows 500, while value_ stays 750
    // until an entry is chosen.
    const auto found = std::find(kSizes.begin(), kSizes.end(), value_);
    return found == kSizes.end() ? 0 : static_cast<int>(found - kSizes.begin());
}

void ChangeLogOptions::setEnabled(bool checked) {
    if (busy_ || result_) return;
    // Checking always starts at 500, so unchecking and rechecking loses the earlier size.
    value_ = checked ? kSizes.front() : 0;
}

void ChangeLogOptions::chooseEntry(int entry) {
    // Ignored while the box is unchecked and for entries outside the list.
    if (busy_ || result_ || !enabled() || entry < 0 || entry >= static_cast<int>(kSizes.size())) return;
    value_ = kSizes[static_cast<size_t>(entry)];
}

void ChangeLogOptions::erase() {
    if (busy_ || result_) return;
    BusyScope scope(busy_);
    eraseChangeLog(connection_);
    showInformation(prompts_, "Change log was cleared successfully.     ");
}

void ChangeLogOptions::save() {
    if (busy_ || result_) return;
    BusyScope scope(busy_);
    if (writeSetting()) showInformation(prompts_, "Change log settings were saved successfully.     ");
    // The dialog closes as Saved either way; only the success message depends on the write.
    result_ = ChangeLogOptionsResult::Saved;
}

void ChangeLogOptions::view() {
    if (busy_ || result_) return;
    // Written without any message, before the report is asked for.
    writeSetting();
    result_ = ChangeLogOptionsResult::ViewRequested;
}

void ChangeLogOptions::cancel() {
    if (busy_ || result_) return;
    result_ = ChangeLogOptionsResult::Cancelled;
}

// A file that could not be written keeps the old limit, and no success is claimed for it.
bool ChangeLogOptions::writeSetting() {
    // A value outside 0 to the settings maximum is not written.
    if (value_ < 0 || value_ > settings::kMaxChangeLogLimit) return false;
    return settings::writeChangeLogLimit(folders_, value_);
}

}  // namespace arkelon
