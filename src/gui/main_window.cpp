/*
 * Runs the main window: it builds and places the controls, reads the opening settings, wires the
 * app-layer services around the shared MainState, and opens the startup vault. Buttons, icons, the
 * list's selection, the category box, the filter box and the column headings each call a handler
 * here. The handler hands state_ to an app-layer command, then redraws through showCategories,
 * showCount, reloadRows and applyEnablingRules. The enabling rules run last, because reloadRows
 * keeps selection signals quiet while it works. While a folder loads, folderLoading_ blocks new
 * commands, and busy_ stops a button's command from starting again while it still runs.
 */
#include "gui/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimer>
#include <QTreeView>

#include "app/add_command.h"
#include "app/advanced_options.h"
#include "app/associated_app.h"
#include "app/change_log_options.h"
#include "app/command_guard.h"
#include "app/enabling_rules.h"
#include "app/find_item.h"
#include "app/item_removal.h"
#include "app/item_retrieval.h"
#include "app/remembered_folder.h"
#include "app/synchronize_opened_files.h"
#include "app/synchronize_vault.h"
#include "app/vault_keys.h"
#include "app/vault_management.h"
#include "app/voice_tip.h"
#include "core/common/path_rules.h"
#include "core/pack/compression_filters.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"
#include "core/store/change_log.h"
#include "gui/about_box.h"
#include "gui/advanced_options_dialog.h"
#include "gui/artwork.h"
#include "gui/bitmap_button.h"
#include "gui/change_log_options_dialog.h"
#include "gui/compression_filters_dialog.h"
#include "gui/find_item_dialog.h"
#include "gui/help_window.h"
#include "gui/item_list_model.h"
#include "gui/list_columns.h"
#include "gui/main_window_controls.h"
#include "gui/path_list_dialog.h"
#include "gui/qt_look.h"
#include "gui/qt_program_starter.h"
#include "gui/qt_progress.h"
#include "gui/qt_result_log.h"
#include "gui/splash_window.h"
#include "gui/vault_details_dialog.h"
#include "platform/linux/libburn_disc_burner.h"
#include "platform/linux/xdg_email_client.h"

namespace arkelon {

namespace {

using namespace window_controls;


// The client area the window's minimum size is built from, passed to setWindowSizeLimits before
// layOut records the control positions.
constexpr int kClientWidth = 780;
constexpr int kClientHeight = 562;
// Standard widths of the five list columns, in order. fitColumns uses this set once the window is
// at least 900 wide, and they add up to 905.
constexpr int kWideColumns[] = {225, 370, 155, 85, 70};
// The narrow set adds up to 690, which fits inside the 736-pixel list that layOut places at the
// starting size.
constexpr int kNarrowColumns[] = {135, 250, 155, 80, 70};
// A handful of each column's longest texts holds its widest one, whatever the font.
constexpr int kLongestRowsMeasured = 8;

}  // namespace

// The order of steps matters: createControls makes progress_, which the vault hooks and
// listServices_ need. The settings fill state_ before the hooks read its change log. The vault
// opens only once every service exists.
MainWindow::MainWindow(MainWindowServices services, const std::string& startupVault, QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(artwork(128)));
    setAcceptDrops(true);
    createControls();

    readOpeningSettings(state_, services_.folders, services_.system);
    hooks_.recordAction = recordingTo(state_.changeLog);
    addVaultEncryption(hooks_, services_.prompts, *progress_);
    // Wraps the hook that addVaultEncryption just set: the earlier one is captured by value and
    // still runs first. After it, the favourites list follows the vault's new path.
    hooks_.encryptOnClose = [this, encrypt = hooks_.encryptOnClose](OpenVault& vault) {
        encrypt(vault);
        followConversion(state_.favorites, vault.path);
    };
    // The list services keep references into state_ and to progress_, so both must outlive it.
    // They are members of this window.
    listServices_ = std::make_unique<ListServices>(ListServices{
        state_.vault, services_.prompts, *progress_, services_.folders, hooks_,
        [this](std::string_view sentence) { speakTip(sentence); }, state_.filters});
    resultLog_ = std::make_unique<QtResultLog>(services_.folders, this);
    const ItemCommandContext itemContext{state_, *listServices_, services_.speech};
    retrieval_ = std::make_unique<ItemRetrieval>(itemContext, services_.apps, *resultLog_);
    removal_ = std::make_unique<ItemRemoval>(itemContext);
    mail_ = std::make_unique<XdgEmailClient>();
    pruneMailCopies();
    burner_ = std::make_unique<LibburnDiscBurner>(extraDriveAddresses());
    starter_ = std::make_unique<QtProgramStarter>(this);

    // The size limits are set before layOut, so the geometry that layOut records is the starting
    // one.
    setWindowSizeLimits(this, kClientWidth, kClientHeight);
    layOut();

    setWindowTitle(qText(vaultWindowTitle(false)));
    ensureFolder(services_.folders.temp());
    ensureFolder(services_.folders.edit());
    status_->clear();
    bar_->hide();

    // initialised_ stays false until the rows are loaded, so any resize during construction does
    // not fit columns to an empty list.
    openStartupVault(state_, *listServices_, startupVault);
    // The title shows the secure state only when a vault really opened. Otherwise it keeps the
    // non-secure title set above.
    if (!state_.vault.path.empty()) setWindowTitle(qText(vaultWindowTitle(state_.vault.secure)));
    reloadRows();
    showCategories();
    showCount();
    SplashWindow::showFor(this);
    applyEnablingRules();
    initialised_ = true;
}

MainWindow::~MainWindow() = default;

// showEvent fires on every show, including after a minimise. The flag makes the offer of left
// copies happen on the first show only.
void MainWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (leftCopiesOffered_) return;
    leftCopiesOffered_ = true;
    // Once the window is up, so that the question and the log stand in front of it.
    QTimer::singleShot(0, this, [this] {
        if (synchronizeLeftCopies(state_, *listServices_, *resultLog_)) refreshAll();
    });
}

// Uses find instead of operator[], so asking for an unknown id returns nullptr and does not add an
// entry to buttons_.
BitmapButton* MainWindow::button(int id) const {
    const auto found = buttons_.find(id);
    return found == buttons_.end() ? nullptr : found->second;
}

void MainWindow::createControls() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGrey);
    // Disabled labels keep the style's greyed colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    listGroup_ = new QGroupBox(this);
    bottomGroup_ = new QGroupBox(this);
    setTextColour(listGroup_, Qt::white);
    setTextColour(bottomGroup_, Qt::white);

    category_ = new QComboBox(this);
    category_->setToolTip("vault categories");
    filter_ = new QCheckBox("&Filter", this);
    filter_->setToolTip("filter vault items by file name, description or label");
    setTextColour(filter_, kYellow);

    list_ = new QTreeView(this);
    // The model reads rows straight from state_.list, so model_->refresh() is what brings list
    // changes onto the screen.
    model_ = new ItemListModel(state_.list, this);
    list_->setModel(model_);
    list_->setToolTip("vault items");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setItemsExpandable(false);
    list_->setAllColumnsShowFocus(true);
    // Whole rows are selected and several may be chosen; selectedRows() and highlightedRow()
    // depend on this.
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSectionsMovable(false);
    list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette listPalette = list_->palette();
    listPalette.setColor(QPalette::Base, kNavy);
    listPalette.setColor(QPalette::AlternateBase, kNavy);
    listPalette.setColor(QPalette::Text, kYellow);
    list_->setPalette(listPalette);

    status_ = new QLineEdit(this);
    status_->setReadOnly(true);
    setTextColour(status_, kNavy);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    path_ = new QLineEdit(this);
    path_->setReadOnly(true);
    path_->setMaxLength(500);
    setTextColour(path_, Qt::white);
    QPalette pathPalette = path_->palette();
    pathPalette.setColor(QPalette::Base, kGrey);
    path_->setPalette(pathPalette);
    count_ = new QLineEdit("Total: 0", this);
    count_->setReadOnly(true);
    count_->setMaxLength(150);
    setTextColour(count_, kNavy);

    for (QWidget* widget : std::initializer_list<QWidget*>{list_, path_, filter_, category_, count_, status_})
        widget->setFont(boldArial16());

    // Top-row buttons sit at y 21 and bottom-row ones at y 497, each 70 by 21. Every click goes
    // through runGuarded under the button's own id.
    for (const ButtonPlace& entry : kButtons) {
        auto* button = new BitmapButton(entry.bitmaps, this);
        button->setToolTip(entry.tooltip);
        button->setGeometry(entry.x, entry.top ? 21 : 497, 70, 21);
        buttons_[entry.id] = button;
        connect(button, &BitmapButton::clicked, this,
                [this, id = entry.id] { runGuarded(id, [this, id] { buttonClicked(id); }); });
    }
    // Icons are plain labels with this window as their event filter. Each is kept under its id in
    // icons_, which layOut and applyEnablingRules walk.
    for (const IconPlace& entry : kIcons) {
        auto* icon = new QLabel(this);
        icon->setPixmap(artwork(entry.bitmap));
        icon->setToolTip(entry.tooltip);
        icon->installEventFilter(this);
        icons_[entry.id] = icon;
    }

    // Made only after status_ and bar_ exist, because the progress object writes to both.
    progress_ = std::make_unique<QtProgress>(status_, bar_);
    connect(category_, &QComboBox::activated, this, [this](int index) { categoryChosen(index); });
    connect(filter_, &QCheckBox::clicked, this, [this](bool checked) { filterClicked(checked); });
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortColumn(column); });
    // Clicks, keys, type-ahead and the window's own moves all end up here, so every command
    // acts on the row that is highlighted.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    // A keyboard move can change the current index without changing the selection, so both signals
    // lead to the same handler.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { selectionChanged(); });
    // A double-click opens every selected row, not only the one that was double-clicked.
    connect(list_, &QTreeView::doubleClicked, this, [this] { retrieval_->open(selectedRows()); });
    list_->installEventFilter(this);
    category_->installEventFilter(this);
    filter_->installEventFilter(this);
}

void MainWindow::layOut() {
    listGroup_->setGeometry(10, 48, 760, 400);
    category_->setGeometry(22, 62, 300, 26);
    filter_->setGeometry(340, 62, 120, 26);
    list_->setGeometry(22, 94, 736, 344);
    status_->setGeometry(10, 456, 560, 28);
    bar_->setGeometry(580, 458, 190, 24);
    bottomGroup_->setGeometry(10, 488, 760, 68);
    path_->setGeometry(22, 524, 516, 26);
    count_->setGeometry(550, 524, 210, 26);
    // The bottom icons run left to right from x 614, with a 12-pixel gap. Two 24-wide icons land
    // at 614 and 650. The Find icon sits apart, at the top right.
    int x = 614;
    for (const IconPlace& entry : kIcons) {
        QLabel* icon = icons_[entry.id];
        if (entry.id == kFind) {
            icon->setGeometry(720, 60, icon->pixmap().width(), icon->pixmap().height());
            continue;
        }
        icon->setGeometry(x, 494, icon->pixmap().width(), icon->pixmap().height());
        x += icon->pixmap().width() + 12;
    }

    // The list and its frame take all the height the window gains: what sits above the list
    // stays at the top, what sits below it keeps its distance from the bottom.
    layout_.record(this);
    // The list's top is at y 94. The category box's bottom is 62 + 26 - 1 = 87, so it stays Fixed.
    // The status line's bottom is 483, so it keeps its gap to the bottom edge.
    for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool stretches = widget == list_ || widget == listGroup_;
        const bool aboveList = widget->geometry().bottom() < list_->y();
        layout_.setAnchors(widget, Anchor::Proportional,
                           stretches ? Anchor::Stretch : aboveList ? Anchor::Fixed : Anchor::KeepGap);
    }
}

// The recorded layout is applied first, so the list already has its new width when its columns are
// fitted.
void MainWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layout_.apply();
    if (initialised_) fitColumns();
}

void MainWindow::fitColumns() {
    // The width is that of the whole window. A window 900 or more wide gets the wide set.
    const int* standard = width() >= 900 ? kWideColumns : kNarrowColumns;
    // Besides the sampled rows, the rows holding the longest texts are measured, so the widest
    // text widens its column even when the sample misses it.
    fitListColumns(*list_, {standard[0], standard[1], standard[2], standard[3], standard[4]},
                   longestTextRows(state_.list.rows(), kLongestRowsMeasured));
}

// Builds the rules' input from the list and the view's selection, then sets buttons, filter box,
// category box, icons and the two text fields from the result.
void MainWindow::applyEnablingRules() {
    const ItemList& list = state_.list;
    const auto selected = list_->selectionModel()->selectedRows();
    const int row = list.selectedRow();
    EnablingInput input;
    input.vaultPathSet = !state_.vault.path.empty();
    input.rowCount = static_cast<int>(list.rows().size());
    input.selectedCount = static_cast<int>(selected.size());
    input.selectedRow = row;
    // The file name is read only for an in-range row. A stale or -1 selected row leaves it empty.
    if (row >= 0 && row < input.rowCount) input.selectedFileName = list.rows()[static_cast<size_t>(row)]->fileName;
    input.filterOn = list.filterOn();
    const ControlStates states = enablingRules(input);

    const std::pair<int, bool> enabled[] = {
        {kAdd, states.add},         {kEdit, states.edit},       {kRemove, states.remove},
        {kExtract, states.extract}, {kRestore, states.restore}, {kView, states.view},
        {kPrint, states.print},     {kSync, states.sync},       {kBackup, states.backup},
        {kRestoreAll, states.restoreAll}, {kLoad, states.load}, {kShare, states.share},
        {kAdvanced, states.advanced}};
    for (const auto& [id, on] : enabled) buttons_[id]->setEnabled(on);
    // When the rules drop the filter, the list's filter is cleared before the check box is synced
    // to it below.
    if (!states.keepFilter) state_.list.clearFilter();
    filter_->setEnabled(states.filterEnabled);
    filter_->setChecked(state_.list.filterOn());
    category_->setEnabled(states.categoryEnabled);
    for (auto& [id, icon] : icons_) icon->setVisible(states.iconsVisible);
    path_->setText(qText(state_.vault.path));
    count_->setText(qText(state_.list.countText()));
    // The item's status line is shown only for exactly one selected row. selectionChanged clears
    // it for any other count.
    if (input.selectedCount == 1 && row >= 0 && row < input.rowCount) showSelectedStatus();
}

void MainWindow::showCount() {
    state_.list.count(state_.vault.connection.get());
    count_->setText(qText(state_.list.countText()));
}

void MainWindow::showCategories() {
    category_->clear();
    for (const std::string& name : state_.list.categories()) category_->addItem(qText(name));
    category_->setCurrentIndex(state_.list.categoryIndex());
}

void MainWindow::reloadRows() {
    // The selected row is taken before the refresh, because the refresh rebuilds the view's
    // selection.
    const int row = state_.list.selectedRow();
    {
        // The caller applies the enabling rules once the rows are in place.
        const QScopedValueRollback quiet(reloading_, true);
        model_->refresh();
        if (row >= 0) highlightRow(row);
    }
    // The columns are fitted after the rows are in, so the measured texts are the new ones.
    fitColumns();
    if (row >= 0) list_->setFocus();
}

void MainWindow::highlightRow(int row) {
    const QModelIndex index = model_->index(row, 0);
    // ClearAndSelect with Rows leaves this row as the only selected one and makes it current. This
    // fires the selection signals unless a reload is under way.
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index);
}

int MainWindow::highlightedRow() const {
    const QItemSelectionModel* selection = list_->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row())) return current.row();
    const QModelIndexList rows = selection->selectedRows();
    // selectedRows() is read in the selection model's order, and the last entry is returned.
    return rows.isEmpty() ? -1 : rows.last().row();
}

void MainWindow::showSelectedStatus() {
    progress_->setStatus(state_.list.selectedItemStatus(state_.vault.connection.get(), services_.fileTypes));
    progress_->repaint();
}

void MainWindow::speakTip(std::string_view sentence) { voiceTip(services_.folders, services_.speech, sentence); }

void MainWindow::runGuarded(int id, const std::function<void()>& command) {
    // During a folder load, every guarded command is dropped without a message.
    if (folderLoading_) return;
    // busy_[id] creates the entry as false on its first use. The guard holds it for the command's
    // whole run, including any dialogs it opens.
    if (const CommandGuard guard(busy_[id]); guard) command();
}

void MainWindow::buttonClicked(int id) {
    switch (id) {
        case kAdd: addFiles(); break;
        case kHelp: help(); break;
        case kAdvanced: advancedOptions(); break;
        // Extract and Restore act on the list's one selected row. Open, by double-click, takes
        // every selected row instead.
        case kExtract: retrieval_->extract(state_.list.selectedRow()); break;
        case kRestore: retrieval_->restore(state_.list.selectedRow()); break;
        case kRemove: removeItems(); break;
        case kEdit: editItems(); break;
        case kRestoreAll: restoreAll(); break;
        case kLoad: searchAndLoad(); break;
        case kShare: shareItems(); break;
        case kView: picturesCommand(false); break;
        case kPrint: picturesCommand(true); break;
        case kSync:
            // The title is set again after a sync, because the vault's secure state may have
            // changed.
            if (synchronizeVault(state_, *listServices_, services_.speech, *resultLog_)) {
                setWindowTitle(qText(vaultWindowTitle(state_.vault.secure)));
                refreshAll();
            }
            break;
        case kOpen:
        // Open and New share vaultCommand, and Favorites reaches it from iconClicked. Any id with
        // no case here does nothing.
        case kNew: vaultCommand(id); break;
        case kBackup: backupToDisc(); break;
        default: break;
    }
}

// Shows `text` as an error and returns false when no vault path is set. Returns true otherwise.
bool MainWindow::needsVault(const char* text) {
    if (!state_.vault.path.empty()) return true;
    showError(services_.prompts, text);
    return false;
}

std::vector<int> MainWindow::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    return rows;
}

// The categories and count go first, then the rows. The enabling rules come last, because
// reloadRows holds back the selection handler.
void MainWindow::refreshAll() {
    showCategories();
    showCount();
    reloadRows();
    applyEnablingRules();
}

void MainWindow::vaultCommand(int id) {
    // Passed to the app-layer commands, which may call it when they empty the list, so the view
    // and buttons match before they go on.
    const auto listCleared = [this] {
        model_->refresh();
        applyEnablingRules();
    };
    VaultViewChange change;
    if (id == kOpen || id == kNew) {
        RememberedFolder folder(services_.folders);
        change = id == kOpen ? openVaultCommand(state_, *listServices_, *resultLog_, folder, listCleared)
                             : newVaultCommand(state_, *listServices_, *resultLog_, folder, listCleared);
    } else {
        const PathListServices pathServices{
            services_.prompts, [this](std::string_view sentence) { speakTip(sentence); },
            [this](const std::string& path) { openWithAssociatedApp(services_.apps, services_.prompts, path); }};
        change = favoriteVaultsCommand(
            state_, *listServices_, *resultLog_,
            [&](const PathListSettings& settings) { return showPathList(settings, pathServices, this); }, listCleared);
    }
    if (change.titleChanged) setWindowTitle(qText(vaultWindowTitle(state_.vault.secure)));
    if (change.listReloaded) refreshAll();
}

void MainWindow::iconClicked(int id) {
    switch (id) {
        case kOptimize: optimizeRequestCommand(state_, services_.prompts); break;
        case kDetails: {
            // Set from inside the details callback. Verification runs only after the details
            // command has returned and the dialog asked for it.
            bool verify = false;
            vaultDetailsCommand(state_, *listServices_, services_.fileTypes,
                                [this, &verify](const std::array<std::string, 4>& lines) {
                                    verify = showVaultDetails(lines, this);
                                });
            if (verify) verifyVaultCommand(state_, *listServices_, services_.fileTypes, *resultLog_);
            break;
        }
        case kFavorites: vaultCommand(id); break;
        case kFind:
            if (const auto row = findVaultItem(state_, services_.prompts, *retrieval_,
                                               [this](FindItemRules& rules) { return runFindItemDialog(rules, this); })) {
                // A found row becomes the only selected one, and focus moves to the list so the
                // keys act on it.
                highlightRow(*row);
                list_->setFocus();
            }
            break;
        default: break;
    }
}

void MainWindow::removeItems() {
    if (removal_->remove(selectedRows()).listChanged) refreshAll();
}

void MainWindow::restoreAll() {
    if (retrieval_->restoreAll()) refreshAll();
}

// The store step calls showStored as files are stored, and addFiles calls it once more with the
// final outcome.
void MainWindow::addFiles() {
    size_t shown = 0;
    // Called as the files are stored and once more at the end; each item is shown once.
    const auto showStored = [this, &shown](const AddOutcome& soFar) {
        // `shown` counts the items already applied. Suppose a first call brings 3 items: shown
        // goes from 0 to 3. A final outcome of 5 items then hands over only items 3 and 4. A call
        // with no new items and no category change does nothing.
        if (shown == soFar.items.size() && !soFar.categoriesChanged) return;
        AddOutcome fresh{{soFar.items.begin() + static_cast<std::ptrdiff_t>(shown), soFar.items.end()},
                         soFar.filterSwitchedOff, soFar.categoriesChanged};
        shown = soFar.items.size();
        state_.list.applyAdded(*listServices_, fresh);
        if (fresh.categoriesChanged) showCategories();
        showCount();
        reloadRows();
        applyEnablingRules();
        // New rows join the end of the list: bring them into sight.
        if (std::any_of(fresh.items.begin(), fresh.items.end(),
                        [](const AddedItem& item) { return item.listed && !item.replaced; }))
            list_->scrollToBottom();
        // Both are repainted at once, because this runs while the add is still storing files and
        // the event loop may not get to them.
        list_->viewport()->repaint();
        count_->repaint();
    };
    AddContext context{state_.vault,     services_.prompts,           *progress_,
                       state_.changeLog, state_.filters,              state_.list.shownCategory(),
                       state_.list.filterOn(), showStored};
    showStored(addCommand(context, services_.folders, services_.speech));
}

// During a folder load, the combo box is reset to the shown category, which undoes the user's
// pick.
void MainWindow::categoryChosen(int index) {
    if (folderLoading_) {
        showCategories();
        return;
    }
    state_.list.showCategory(*listServices_, index);
    showCategories();
    reloadRows();
    applyEnablingRules();
}

void MainWindow::filterClicked(bool checked) {
    // During a folder load, the check box is put back to the list's real filter state.
    if (folderLoading_) {
        filter_->setChecked(state_.list.filterOn());
        return;
    }
    if (checked) {
        state_.list.filterOn(*listServices_);
        reloadRows();
    } else {
        state_.list.filterOff(*listServices_);
        reloadRows();
    }
    applyEnablingRules();
}

void MainWindow::sortColumn(int column) {
    // When the list reports no sort change, the view is left as it is.
    if (folderLoading_ || !state_.list.sortByColumn(*listServices_, column)) return;
    showCategories();
    showCount();
    reloadRows();
    applyEnablingRules();
}

void MainWindow::selectionChanged() {
    // Signals raised by reloadRows' own highlight are ignored here. The caller runs the enabling
    // rules itself.
    if (reloading_) return;
    const qsizetype selected = list_->selectionModel()->selectedRows().size();
    state_.multipleSelection = selected > 1;
    state_.list.setSelectedRow(highlightedRow());
    // With none or several rows selected, the old item status is cleared. With exactly one,
    // applyEnablingRules shows the fresh one.
    if (selected != 1) progress_->setStatus("");
    applyEnablingRules();
}

void MainWindow::moveSelection(int step) {
    const int rows = static_cast<int>(state_.list.rows().size());
    // An empty list is left alone, since clamping to 0..-1 would have no valid row.
    if (rows == 0) return;
    // The new row is kept in range. With 10 rows, 9 plus 1 stays 9, and -1 minus 1 becomes 0.
    highlightRow(std::clamp(state_.list.selectedRow() + step, 0, rows - 1));
    applyEnablingRules();
}

void MainWindow::help() {
    showHelp(services_.folders, 0, this);
}

void MainWindow::advancedOptions() {
    if (!needsVault("Please open a Vault first.      ")) return;
    AdvancedOptions options({services_.folders, services_.prompts, services_.speech, services_.soundSettings,
                             clipboardHoldsImage},
                            {state_.vault.path, state_.boost, !state_.vault.key.empty()});
    AdvancedOptionsDialog(options, this).exec();
    const auto& result = options.result();
    // An empty result means nothing came back from the dialog, so even boost stays unchanged.
    if (!result) return;
    state_.boost = result->boost;
    // Windows key codes of F2 to F11 follow each other, as Qt's do.
    if (result->accepted && result->choice != AdvancedChoice::None)
        functionKey(Qt::Key_F2 + (static_cast<int>(result->choice) - static_cast<int>(AdvancedChoice::ScreenCapture)));
}

void MainWindow::compressionFilters() {
    if (editCompressionFilters(services_.folders, services_.prompts, this)) state_.filters = loadFilters(services_.folders);
}

void MainWindow::changeLogOptions() {
    ChangeLogOptions options(state_.changeLog.limit, state_.vault.connection, services_.folders, services_.prompts);
    ChangeLogOptionsDialog dialog(options, this);
    dialog.exec();
    // The log limit is read again after any outcome but Cancelled, and an export follows only when
    // viewing was asked for.
    if (options.result() != ChangeLogOptionsResult::Cancelled) readLogLimit(state_.changeLog, services_.folders);
    if (options.result() == ChangeLogOptionsResult::ViewRequested) exportLog();
}

void MainWindow::toggleEncryption() { setWindowTitle(qText(arkelon::toggleEncryption(state_, services_.prompts))); }

void MainWindow::about() { showAboutBox(aboutCaption(state_.vault), this); }

// QDialog routes Escape and the close button here. Returning early keeps the window open.
void MainWindow::reject() {
    // A burn still holds the drive and a copy of the vault is being made: the window stays.
    if (folderLoading_ || busy_[kBackup]) return;
    // The opened files are synchronised before the close sequence, while the vault is still open.
    synchronizeOpenedFiles(state_, *listServices_, *resultLog_);
    runCloseSequence(state_, *listServices_);
    // The model is refreshed after the close sequence, so the view drops rows that no longer
    // belong to an open vault.
    model_->refresh();
    progress_->setStatus("");
    QDialog::reject();
}

}  // namespace arkelon
