// The window's commands on items and on the vault as a whole that reach outside it: Edit with
// its e-mail, shortcut, upload and virus scan, Share, Import and the disc backup.
#include <algorithm>

#include <QLineEdit>
#include <QTreeView>

#include "app/disc_backup.h"
#include "app/edit_command.h"
#include "app/email_command.h"
#include "app/import_command.h"
#include "app/item_retrieval.h"
#include "app/share_command.h"
#include "app/vault_management.h"
#include "app/virus_scan.h"
#include "core/settings/program_folders.h"
#include "gui/disc_backup_window.h"
#include "gui/import_dialog.h"
#include "gui/item_shortcut_window.h"
#include "gui/main_window.h"
#include "gui/qt_edit_dialogs.h"
#include "gui/qt_look.h"
#include "gui/qt_result_log.h"
#include "gui/share_options_dialog.h"
#include "gui/virus_scan_dialog.h"
#include "platform/linux/xdg_email_client.h"

namespace arkelon {

void MainWindow::editItems() {
    // Rows are sorted so that keys follow list order whatever order they were selected in.
    std::vector<int> rows = selectedRows();
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> keys;
    for (int row : rows)
        if (RowRef item = rowAt(state_.list, row)) keys.push_back(item->rowKey);
    QtEditDialogs dialogs(services_.prompts, [this](std::string_view sentence) { speakTip(sentence); }, this);
    EditActions actions;
    // Only a single item's editor offers it: the one row being edited.
    actions.openForEditing = [this, rows] { retrieval_->open(rows); };
    // keys is copied into the lambda, so the e-mail sees the keys as they were when the edit
    // began.
    actions.email = [this, keys] { emailItems(keys); };
    // Shortcut, upload and virus scan are set only when exactly one item is being edited; with
    // several items they stay empty.
    if (keys.size() == 1)
        actions.shortcut = [this, key = keys.front()] { createItemShortcutFromWindow(services_, state_.vault, key); };
    if (keys.size() == 1) actions.upload = [this, key = keys.front()] { uploadItem(key); };
    // The virus scan also needs the single key to parse. If parseRowKey fails, the action stays
    // unset.
    if (const auto key = keys.size() == 1 ? parseRowKey(keys.front()) : std::nullopt) {
        actions.virusScan = [this, key = *key] {
            // The scan's context is built when the scan runs, not when the editor opens.
            ItemCommandContext scanContext{state_, *listServices_, services_.speech};
            virusScanItem(scanContext, key, *starter_, [this](ScanDialogRules& rules, const std::string& name) {
                // The scan counts as confirmed only when its dialog is accepted.
                return VirusScanDialog(rules, services_.folders, name, this).exec() == QDialog::Accepted;
            });
        };
    }
    EditContext context{state_, *listServices_, services_.speech, dialogs, *resultLog_, services_.fileTypes, actions};
    // The outcome decides how much gets redrawn: categories only when they changed, and rows plus
    // enabling rules only when rows changed.
    const EditOutcome outcome = editCommand(context, keys);
    if (outcome.categoriesChanged) showCategories();
    if (outcome.rowsChanged) {
        reloadRows();
        applyEnablingRules();
    }
}

void MainWindow::emailItems(const std::vector<std::string>& keys) {
    // E-mail handles exactly one item; with any other count it does nothing.
    if (keys.size() != 1) return;
    ItemCommandContext context{state_, *listServices_, services_.speech};
    const EmailServices email{*mail_, [this](const std::string& caption) { return chooseShareForm(caption, this); },
                              keepForMail};
    emailItem(context, email, keys.front());
}

void MainWindow::backupToDisc() {
    const auto tip = [this](std::string_view sentence) { speakTip(sentence); };
    // The disc window is opened from inside the backup, with the archive path the backup hands it.
    const bool reopened = backupVaultToDisc(state_, *listServices_, [this, &tip](const std::string& archive) {
        runDiscBackupWindow(*burner_, archive, tip, this);
    });
    // Title and refresh are only needed when the backup reopened the vault. The title then
    // reflects the vault's secure flag.
    if (!reopened) return;
    setWindowTitle(qText(vaultWindowTitle(state_.vault.secure)));
    refreshAll();
}

void MainWindow::shareItems() {
    std::vector<int> rows = selectedRows();
    // Sorted for the same reason as in editItems: the share follows list order.
    std::sort(rows.begin(), rows.end());
    ItemCommandContext context{state_, *listServices_, services_.speech};
    shareSelectedItems(context, *resultLog_, *mail_, rows);
}

void MainWindow::importItems() {
    ItemCommandContext context{state_, *listServices_, services_.speech};
    ImportCommand command(context, *resultLog_);
    ImportDialog dialog(command, this);
    // Cancelling the import dialog leaves the vault and window untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    finishImport(context, command);
    // The selection is cleared before refreshAll, so only the last row ends up highlighted below.
    list_->clearSelection();
    refreshAll();
    // The emptiness check keeps the index from becoming -1.
    if (!state_.list.rows().empty()) highlightRow(static_cast<int>(state_.list.rows().size()) - 1);
    status_->clear();
}

}  // namespace arkelon
