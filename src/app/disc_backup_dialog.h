#pragma once
// The CD/DVD Backup dialog without widgets: the drive list, the status line, which controls
// are enabled, and the Burn and Erase runs. The view renders it after every change.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/disc_burner.h"

namespace arkelon {

inline constexpr const char* kEraseTip = "This should be used erase a CD or a DVD disk in your drive.";

class DiscBackupDialog {
public:
    // `archive` is the one file to burn; empty disables Burn and Erase. `changed` runs after
    // every change of the status or the controls, for the view to show it at once; `waiting`
    // runs between polls of a working drive when nothing changed, for the view to stay alive.
    DiscBackupDialog(DiscBurner& burner, std::string archive, std::function<void()> changed,
                     std::function<void()> waiting = nullptr,
                     std::function<void(std::string_view sentence)> tip = nullptr);

    // Lists the drives and selects the first.
    void open();
    void select(int index);
    void burn();
    void erase();

    const std::vector<DiscDrive>& drives() const { return drives_; }
    int selected() const { return selected_; }
    const std::string& status() const { return status_; }
    bool listEnabled() const { return listEnabled_; }
    bool burnEnabled() const { return burnEnabled_; }
    bool eraseEnabled() const { return eraseEnabled_; }
    // While a burn or erase runs the dialog must not close: the drive is in use by the library.
    bool busy() const { return busy_; }

private:
    void setStatus(std::string_view text);
    void setControls(bool enabled);
    void showProgress(const DiscProgress& progress);
    void wait();

    DiscBurner& burner_;
    std::string archive_;
    std::function<void()> changed_;
    std::function<void()> waiting_;
    std::function<void(std::string_view)> tip_;
    std::vector<DiscDrive> drives_;
    int selected_ = -1;
    std::string status_;
    bool listEnabled_ = false;
    bool burnEnabled_ = false;
    bool eraseEnabled_ = false;
    bool busy_ = false;
    // The percentage shown last, so that a repeated one does not redraw.
    int shownPercent_ = 0;
    bool finalizing_ = false;
};

}  // namespace arkelon
