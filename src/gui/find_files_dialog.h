/*
 * Declares the Find Files window. Its accessors expose each control and the search result, and
 * found() holds a value only after a find returned one. The FindFiles is held by reference and
 * must outlive the dialog.
 */
#pragma once
// Find Files: the criteria's controls around the summary page; FindFiles holds the rules.
#include <QDialog>
#include <memory>
#include <optional>

#include "app/find_files.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace arkelon {

class BitmapButton;
class QtProgress;

class FindFilesDialog final : public QDialog {
public:
    FindFilesDialog(FindFiles& rules, QWidget* parent = nullptr);
    ~FindFilesDialog() override;

    QTextBrowser* summaryView() const { return summary_; }
    QLineEdit* statusLine() const { return status_; }
    QLabel* startFolderText() const { return start_; }
    QCheckBox* dateBox() const { return date_; }
    // index runs from 0 to 5: From month, day and year, then To month, day and year.
    QComboBox* dateList(int index) const { return dates_[index]; }
    QCheckBox* keepCurrentBox() const { return keep_; }
    QCheckBox* sizeBox() const { return size_; }
    QComboBox* sizeModeList() const { return sizeMode_; }
    QLineEdit* sizeField() const { return sizeValue_; }
    QCheckBox* nameBox() const { return name_; }
    QLineEdit* nameField() const { return nameText_; }
    QLabel* typesText() const { return types_; }
    QCheckBox* fastBox() const { return fast_; }
    // Takes one of "new", "exclude", "filter", "find", "past" or "cancel"; any other name returns
    // nullptr.
    BitmapButton* button(const char* name) const;
    const std::optional<FoundFiles>& found() const { return found_; }

protected:
    void reject() override;

private:
    // Shows the criteria as the rules hold them.
    void showCriteria();
    void fillDays(QComboBox* list, const SearchDate& date);
    // first is 0 for the From date and 3 for the To date.
    SearchDate dateOf(int first) const;
    void runFind();
    void setButtonsEnabled(bool enabled);

    FindFiles& rules_;
    // Owned here and destroyed in the out-of-line destructor.
    std::unique_ptr<QtProgress> progress_;
    QTextBrowser* summary_ = nullptr;
    QLineEdit* status_ = nullptr;
    QLabel* start_ = nullptr;
    QCheckBox* date_ = nullptr;
    QLabel* fromLabel_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QComboBox* dates_[6] = {};
    QCheckBox* keep_ = nullptr;
    QCheckBox* size_ = nullptr;
    QComboBox* sizeMode_ = nullptr;
    QLineEdit* sizeValue_ = nullptr;
    QLabel* kb_ = nullptr;
    QCheckBox* name_ = nullptr;
    QLineEdit* nameText_ = nullptr;
    QLabel* types_ = nullptr;
    QCheckBox* fast_ = nullptr;
    std::vector<BitmapButton*> buttons_;
    std::optional<FoundFiles> found_;
    // Set while showCriteria refills controls, so the edited slots ignore those signals.
    bool showing_ = false;
    // Set during a search, when it blocks reject, a second Find, and enabling Find.
    bool searching_ = false;
};

}  // namespace arkelon
