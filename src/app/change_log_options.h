#pragma once
// The rules of the Change Log Options dialog: the limit it edits, which controls show, and
// what each button does. The dialog itself only renders this and forwards clicks.
#include <array>
#include <optional>

namespace arkelon {

class Connection;
class ProgramFolders;
class Prompts;

enum class ChangeLogOptionsResult { Cancelled, Saved, ViewRequested };

class ChangeLogOptions {
public:
    // The entries of the size list, in order.
    static constexpr std::array<int, 11> kSizes{500, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

    // `connection` is the open vault's; `limit` the limit in force.
    ChangeLogOptions(int limit, const Connection& connection, const ProgramFolders& folders, Prompts& prompts);

    // The check box; the label, the size list, Erase and View show only while it is checked.
    bool enabled() const { return value_ != 0; }
    // The limit Save would write; 0 is off.
    int value() const { return value_; }
    // The size list's entry: that of the value, or the first for an unlisted value.
    int selectedEntry() const;

    void setEnabled(bool checked);
    void chooseEntry(int entry);

    // Empties the log of the open vault at once; Cancel does not bring it back.
    void erase();
    void save();
    // Saves like save(), silently, and asks for the change-log report.
    void view();
    void cancel();

    // Set once the dialog is to close.
    std::optional<ChangeLogOptionsResult> result() const { return result_; }

private:
    bool writeSetting();

    int value_;
    const Connection& connection_;
    const ProgramFolders& folders_;
    Prompts& prompts_;
    std::optional<ChangeLogOptionsResult> result_;
    // A click that arrives while another is being handled is ignored.
    bool busy_ = false;
};

}  // namespace arkelon
