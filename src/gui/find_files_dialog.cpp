/*
 * Edits the search criteria of a FindFiles through rows of filters around an HTML summary, then
 * runs the search. Each user signal passes through the edited wrapper, which forwards the change
 * to the rules and then redraws every control with showCriteria. The showing_ flag makes the
 * wrapper ignore signals raised during that redraw. runFind disables all buttons, runs rules_.find
 * with a QtProgress writing into the status line, and accepts when something was found. While
 * searching_ is set, reject ignores Cancel, Escape and the close box.
 */
#include "gui/find_files_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <type_traits>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"
#include "gui/qt_progress.h"

namespace arkelon {

FindFilesDialog::FindFilesDialog(FindFiles& rules, QWidget* parent) : QDialog(parent), rules_(rules) {
    setWindowTitle("Find Files");
    setWindowModality(Qt::ApplicationModal);

    summary_ = new QTextBrowser(this);
    // Every text on the page is escaped, so it holds no link; none is ever followed either.
    summary_->setOpenLinks(false);
    summary_->setMinimumSize(420, 150);
    status_ = new QLineEdit(this);
    status_->setReadOnly(true);
    // Progress text goes to the read-only status line; the dialog owns the QtProgress and keeps it
    // across every search.
    progress_ = std::make_unique<QtProgress>(status_, nullptr);
    start_ = new QLabel(this);
    date_ = new QCheckBox("Filter results by date", this);
    fromLabel_ = new QLabel(this);
    toLabel_ = new QLabel(this);
    // Six date lists: indices 0 to 2 are the From month, day and year, and 3 to 5 are the same for
    // To.
    for (QComboBox*& list : dates_) list = new QComboBox(this);
    keep_ = new QCheckBox("Keep current", this);
    keep_->setToolTip("adjust \"To\" date to always match current date automatically");
    size_ = new QCheckBox("Filter results by size", this);
    sizeMode_ = new QComboBox(this);
    sizeMode_->addItems({"at least", "at most"});
    sizeValue_ = new QLineEdit(this);
    // Accepts an optional minus sign and at most nine digits, so toLongLong cannot overflow; an
    // empty field reads as 0.
    sizeValue_->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}"), sizeValue_));
    kb_ = new QLabel("KB", this);
    name_ = new QCheckBox("Filter results by filename", this);
    nameText_ = new QLineEdit(this);
    types_ = new QLabel(this);
    fast_ = new QCheckBox("Fast search - no progress indicator", this);

    const struct {
        const char* caption;
        std::array<int, 4> bitmaps;
        const char* name;
        const char* tip;
    } buttons[] = {
        {"New", {221, 220, 222, 219}, "new", "select top folder or drive to search"},
        {"Exclude", {167, 168, 169, 170}, "exclude", "select folders to exclude from your search"},
        {"Filter", {181, 180, 182, 179}, "filter", "filter results by file types"},
        {"Find", {213, 212, 214, 211}, "find", "start search"},
        {"Past", {217, 216, 218, 215}, "past", "select one of the saved searches"},
        {"Cancel", {229, 228, 230, 227}, "cancel", "cancel"},
    };
    // buttons_ keeps the table order, and button() finds each entry by its object name.
    for (const auto& entry : buttons) buttons_.push_back(namedButton(entry.caption, entry.bitmaps, entry.name, entry.tip, this));

    auto* grid = new QGridLayout;
    grid->addWidget(start_, 0, 0, 1, 4);
    grid->addWidget(button("new"), 0, 4);
    grid->addWidget(button("exclude"), 0, 5);
    grid->addWidget(date_, 1, 0, 1, 4);
    grid->addWidget(keep_, 1, 4, 1, 2);
    grid->addWidget(fromLabel_, 2, 0);
    for (int i = 0; i < 3; ++i) grid->addWidget(dates_[i], 2, 1 + i);
    grid->addWidget(toLabel_, 3, 0);
    // The To lists land in columns 1 to 3, the same columns as the From lists above them.
    for (int i = 3; i < 6; ++i) grid->addWidget(dates_[i], 3, i - 2);
    grid->addWidget(size_, 4, 0, 1, 2);
    grid->addWidget(sizeMode_, 4, 2);
    grid->addWidget(sizeValue_, 4, 3);
    grid->addWidget(kb_, 4, 4);
    grid->addWidget(name_, 5, 0, 1, 2);
    grid->addWidget(nameText_, 5, 2, 1, 2);
    grid->addWidget(new QLabel("Format(s):", this), 6, 0);
    grid->addWidget(types_, 6, 1, 1, 3);
    grid->addWidget(button("filter"), 6, 4);
    grid->addWidget(fast_, 7, 0, 1, 4);
    auto* row = new QHBoxLayout;
    for (const char* name : {"find", "past"}) row->addWidget(button(name));
    row->addStretch();
    row->addWidget(button("cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(status_);
    layout->addLayout(grid);
    layout->addLayout(row);

    // Turns a rules change into a slot. The slot drops signals raised while showCriteria runs,
    // passes the signal's arguments only when change accepts them, and then redraws.
    const auto edited = [this](auto change) {
        return [this, change](auto&&... values) {
            if (showing_) return;
            // Buttons hand over their checked state, which their commands do not need.
            if constexpr (std::is_invocable_v<decltype(change), decltype(values)...>)
                change(values...);
            else
                change();
            showCriteria();
        };
    };
    connect(date_, &QCheckBox::clicked, this, edited([this](bool on) { rules_.setDateFilter(on); }));
    // Each of a side's three lists sends that side's whole date, read back by dateOf, so changing
    // month, day or year updates the one date.
    for (int first : {0, 3})
        for (int i = 0; i < 3; ++i)
            connect(dates_[first + i], &QComboBox::activated, this, edited([this, first](int) {
                        // first is 0 for the From side and 3 for the To side.
                        if (first == 0) rules_.setFrom(dateOf(0));
                        else rules_.setTo(dateOf(3));
                    }));
    connect(keep_, &QCheckBox::clicked, this, edited([this](bool on) { rules_.keepCurrentClicked(on); }));
    connect(size_, &QCheckBox::clicked, this, edited([this](bool on) { rules_.setSizeFilter(on); }));
    connect(sizeMode_, &QComboBox::activated, this,
            edited([this](int index) { rules_.setSizeMode(index == 0 ? SizeMode::AtLeast : SizeMode::AtMost); }));
    // editingFinished fires on Enter or when focus leaves, so the size is sent once typing ends;
    // the name field, by contrast, sends every keystroke.
    connect(sizeValue_, &QLineEdit::editingFinished, this,
            edited([this] { rules_.sizeEntered(sizeValue_->text().toLongLong()); }));
    connect(name_, &QCheckBox::clicked, this, edited([this](bool on) { rules_.setNameFilter(on); }));
    connect(nameText_, &QLineEdit::textEdited, this,
            edited([this](const QString& text) { rules_.nameEntered(text.toStdString()); }));
    connect(fast_, &QCheckBox::clicked, this, edited([this](bool on) { rules_.setFast(on); }));
    connect(button("new"), &QAbstractButton::clicked, this, edited([this] { rules_.chooseStartFolder(); }));
    connect(button("exclude"), &QAbstractButton::clicked, this, edited([this] { rules_.editExcludedFolders(); }));
    connect(button("filter"), &QAbstractButton::clicked, this, edited([this] { rules_.chooseFileTypes(); }));
    connect(button("past"), &QAbstractButton::clicked, this, edited([this] { rules_.loadSavedSearch(); }));
    // Find is not wrapped, because runFind guards itself against re-entry and redraws on its own.
    connect(button("find"), &QAbstractButton::clicked, this, &FindFilesDialog::runFind);
    connect(button("cancel"), &QAbstractButton::clicked, this, &QDialog::reject);
    showCriteria();
    fitFixedDialog(this);
    // A filter's controls keep their place while hidden, so ticking a filter moves nothing else.
    std::vector<QWidget*> toggled{keep_, sizeMode_, sizeValue_, kb_, nameText_};
    toggled.insert(toggled.end(), std::begin(dates_), std::end(dates_));
    for (QWidget* widget : toggled) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
}

// Defined here, where QtProgress is a complete type, so the unique_ptr can destroy it.
FindFilesDialog::~FindFilesDialog() = default;

// Escape, the close box and Cancel do nothing while a search runs.
void FindFilesDialog::reject() {
    if (!searching_) QDialog::reject();
}

// Looks up a button by object name and returns nullptr for any name not in the table.
BitmapButton* FindFilesDialog::button(const char* name) const {
    for (BitmapButton* candidate : buttons_)
        if (candidate->objectName() == name) return candidate;
    return nullptr;
}

// Reads one side's date: first is 0 or 3. The year comes from the year list's text, and month and
// day from their list index plus one. For example, month index 1, day index 14 and year text
// "2020" give 2020, month 2, day 15.
SearchDate FindFilesDialog::dateOf(int first) const {
    return {dates_[first + 2]->currentText().toInt(), dates_[first]->currentIndex() + 1,
            dates_[first + 1]->currentIndex() + 1};
}

// Refills the day list with the month's length in days and selects the entry at date.day minus
// one.
void FindFilesDialog::fillDays(QComboBox* list, const SearchDate& date) {
    list->clear();
    for (int day = 1; day <= daysInMonth(date.month, date.year); ++day) list->addItem(QString::number(day));
    list->setCurrentIndex(date.day - 1);
}

void FindFilesDialog::showCriteria() {
    // Sets showing_ for this call and restores its old value on return, so the edited slots ignore
    // signals from the refills below.
    const QScopedValueRollback quiet(showing_, true);
    const SearchCriteria& criteria = rules_.criteria();
    summary_->setHtml(qText(rules_.summary()));
    start_->setText(qText(criteria.startFolder));
    date_->setChecked(criteria.dateFilter);
    fromLabel_->setText(criteria.dateFilter ? "From:" : "");
    toLabel_->setText(criteria.dateFilter ? "To:" : "");
    const SearchDate* shown[] = {&criteria.from, &criteria.to};
    for (int side = 0; side < 2; ++side) {
        const SearchDate& date = *shown[side];
        QComboBox* month = dates_[side * 3];
        QComboBox* year = dates_[side * 3 + 2];
        month->clear();
        for (int m = 1; m <= 12; ++m) month->addItem(QString::number(m));
        month->setCurrentIndex(date.month - 1);
        fillDays(dates_[side * 3 + 1], date);
        year->clear();
        for (const int y : rules_.years()) year->addItem(QString::number(y));
        // The index is the year minus kFirstSearchYear and is never less than 0.
        year->setCurrentIndex(std::max(0, date.year - kFirstSearchYear));
        for (int i = 0; i < 3; ++i) dates_[side * 3 + i]->setVisible(criteria.dateFilter);
    }
    keep_->setVisible(rules_.keepCurrentShown());
    keep_->setChecked(criteria.keepCurrent);
    size_->setChecked(criteria.sizeFilter);
    sizeMode_->setCurrentIndex(criteria.sizeMode == SizeMode::AtLeast ? 0 : 1);
    sizeValue_->setText(QString::number(criteria.sizeKb));
    for (QWidget* widget : std::initializer_list<QWidget*>{sizeMode_, sizeValue_, kb_}) widget->setVisible(criteria.sizeFilter);
    name_->setChecked(criteria.nameFilter);
    // The text is set only when it differs, so a keystroke in the field does not reset it and move
    // the cursor.
    if (nameText_->text() != qText(criteria.nameText)) nameText_->setText(qText(criteria.nameText));
    nameText_->setVisible(criteria.nameFilter);
    types_->setText(qText(criteria.fileTypes));
    fast_->setChecked(criteria.fast);
    // Find stays disabled during a search even if the rules would allow it.
    button("find")->setEnabled(rules_.findEnabled() && !searching_);
}

void FindFilesDialog::setButtonsEnabled(bool enabled) {
    for (BitmapButton* each : buttons_) each->setEnabled(enabled);
}

void FindFilesDialog::runFind() {
    // Refuses a second search while one is already running.
    if (searching_) return;
    {
        // Events keep coming while the search paints its status: no second Find, Past or Cancel.
        const QScopedValueRollback busy(searching_, true);
        setButtonsEnabled(false);
        // Escape now belongs to the search, not to the dialog.
        progress_->showBar(true);
        // The result is kept in found_, which is what found() returns to the caller.
        found_ = rules_.find(*progress_);
        progress_->showBar(false);
        setButtonsEnabled(true);
    }
    // Runs after searching_ is restored, so the Find button's enabled state follows the rules
    // again.
    showCriteria();
    // The window stays open when the search found nothing.
    if (found_) accept();
}

}  // namespace arkelon
