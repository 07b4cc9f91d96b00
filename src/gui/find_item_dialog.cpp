/*
 * A search-as-you-type window over a FindItemRules. Each text change goes to rules_.textChanged,
 * which may hand back different text. The table model is then reset and reads its rows straight
 * from the rules. The selection lives in the rules: Up and Down move it through moveSelection, and
 * showSelection copies it to the view. While it does so, showing_ keeps the view's row change from
 * being sent back. A double click or Extract closes the window only when the rules return a key;
 * runFindItemDialog returns that key, or nothing after Cancel.
 */
#include "gui/find_item_dialog.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {
// Starting widths of the five columns, in order; the first column can grow to fit the file names.
constexpr int kColumnWidths[] = {140, 170, 140, 140, 70};
}  // namespace

// The shown results, read on demand: a reset costs nothing however many rows match.
class FoundItemsModel final : public QAbstractTableModel {
public:
    FoundItemsModel(const FindItemRules& rules, QObject* parent) : QAbstractTableModel(parent), rules_(rules) {}

    // A reset makes the view ask for rowCount and data again; no rows are copied.
    void refresh() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: only the invisible root has rows.
        return parent.isValid() ? 0 : static_cast<int>(rules_.shown().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const FoundItem& item = rules_.shownItem(static_cast<size_t>(index.row()));
        const std::string* columns[] = {&item.fileName, &item.description, &item.label, &item.category, &item.revision};
        // Columns run from 0 to 4 because columnCount returns 5; they follow the order of the
        // headings.
        return qText(*columns[index.column()]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* headings[] = {"File Name", "Description", "Label", "Category", "Revision"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4) return {};
        return QString(headings[section]);
    }

private:
    const FindItemRules& rules_;
};

FindItemDialog::FindItemDialog(FindItemRules& rules, QWidget* parent) : QDialog(parent), rules_(rules) {
    setWindowTitle("Find Vault Item - file names, descriptions, categories and labels are searched as you type");
    setWindowModality(Qt::ApplicationModal);

    text_ = new QLineEdit(this);
    text_->setObjectName("text");
    text_->setMaxLength(100);
    text_->setToolTip("type you search criteria here, one letter at a time");
    // The filter lets Up and Down in the text field move the result selection.
    text_->installEventFilter(this);
    instant_ = new QCheckBox("Instant Results", this);
    instant_->setToolTip("limit your search results to your top 30 vault items");

    view_ = new QTreeView(this);
    model_ = new FoundItemsModel(rules_, this);
    view_->setModel(model_);
    view_->setToolTip("search results");
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->header()->setStretchLastSection(false);
    for (int column = 0; column < 5; ++column) view_->setColumnWidth(column, kColumnWidths[column]);
    view_->setMinimumSize(680, 300);
    view_->setStyleSheet("QTreeView { color: yellow; background-color: navy; }");
    view_->installEventFilter(this);

    extract_ = namedButton("Extract", {173, 172, 174, 171}, "extract", "view and edit selected vault item", this);
    auto* cancel = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this);
    extract_->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(text_, 1);
    top->addWidget(instant_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(extract_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_);
    layout->addLayout(buttons);

    connect(text_, &QLineEdit::textChanged, this, &FindItemDialog::textEdited);
    connect(instant_, &QCheckBox::clicked, this, [this](bool checked) {
        // The rules may refuse the click, so the box shows the state they return.
        instant_->setChecked(rules_.instantClicked(checked));
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (showing_) return;
                // -1 is sent when no row is current.
                rules_.select(current.isValid() ? current.row() : -1);
                extract_->setEnabled(rules_.extractEnabled());
            });
    connect(view_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { if (auto key = rules_.doubleClick(index.row())) close(std::move(key)); });
    connect(extract_, &QAbstractButton::clicked, this, [this] { if (auto key = rules_.extract()) close(std::move(key)); });
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        // Clearing the text emits textChanged, so the rules see an empty search before the window
        // closes.
        text_->clear();
        reject();
    });
    fitFixedDialog(this);
}

void FindItemDialog::textEdited(const QString& text) {
    const std::string typed = text.toStdString();
    const std::string kept = rules_.textChanged(typed);
    // When the rules changed the text, the field shows their version, with signals blocked so that
    // setting it does not run this slot again.
    if (kept != typed) {
        const QSignalBlocker quiet(text_);
        text_->setText(qText(kept));
    }
    showSelection();
}

void FindItemDialog::showSelection() {
    // Makes the current-row slot ignore the selection changes made below.
    showing_ = true;
    model_->refresh();
    // The names are what the list is for: never cut one.
    view_->resizeColumnToContents(0);
    view_->setColumnWidth(0, std::max(kColumnWidths[0], view_->columnWidth(0)));
    // A negative selection leaves the view with no current row.
    if (rules_.selected() >= 0) {
        const QModelIndex index = model_->index(rules_.selected(), 0);
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(index);
    }
    extract_->setEnabled(rules_.extractEnabled());
    showing_ = false;
}

void FindItemDialog::close(std::optional<std::string> key) {
    chosen_ = std::move(key);
    accept();
}

// Up and Down in the text field or the view are consumed: the rules move the selection by one, the
// view shows it and takes focus. Other keys pass on.
bool FindItemDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == text_ || watched == view_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            rules_.moveSelection(key == Qt::Key_Up ? -1 : 1);
            showSelection();
            view_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<std::string> runFindItemDialog(FindItemRules& rules, QWidget* parent) {
    FindItemDialog dialog(rules, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // chosen_ is filled before accept, so an accepted dialog returns the key.
    return dialog.chosen();
}

}  // namespace arkelon
