/*
 * Routes keyboard and mouse input for the main window. handleKey is the single key table, used
 * both by eventFilter for watched child widgets and by keyPressEvent for the window itself. The
 * function keys F2 to F9 and F11 need an open vault, and each runs under runGuarded keyed by its
 * own Qt key code. Delete and F1 are guarded instead by the button ids kRemove and kHelp. Icon
 * clicks are detected as mouse releases on the icon widgets, and the context menu offers only
 * About.
 */
#include "gui/main_window.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include "app/advanced_options.h"
#include "core/ports/prompts.h"
#include "gui/main_window_controls.h"
#include "gui/task_scheduler_dialog.h"

namespace arkelon {

using namespace window_controls;

void MainWindow::functionKey(int key) {
    // Without an open vault, no function-key command starts; needsVault's message is shown
    // instead.
    if (!needsVault("Please open a Vault first.      ")) return;
    switch (key) {
        case Qt::Key_F2: runGuarded(key, [this] { capturePicture(false); }); break;
        case Qt::Key_F3: runGuarded(key, [this] { capturePicture(true); }); break;
        case Qt::Key_F4: runGuarded(key, [this] { compressionFilters(); }); break;
        case Qt::Key_F5: runGuarded(key, [this] { toggleEncryption(); }); break;
        case Qt::Key_F6:
            runGuarded(key, [this] {
                showTaskScheduler(services_, state_.vault, [this](std::string_view s) { speakTip(s); }, this);
            });
            break;
        case Qt::Key_F7: runGuarded(key, [this] { addFolderToVault(); }); break;
        case Qt::Key_F8: runGuarded(key, [this] { exportDetails(); }); break;
        case Qt::Key_F9: runGuarded(key, [this] { changeLogOptions(); }); break;
        case Qt::Key_F11: runGuarded(key, [this] { importItems(); }); break;
        // handleKey never passes other keys here, so this branch covers only direct callers.
        default: break;
    }
}

bool MainWindow::handleKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        // Return and Enter are consumed and do nothing. Because the key never reaches
        // QDialog::keyPressEvent, the dialog's default-button handling cannot close the window.
        case Qt::Key_Enter: return true;
        case Qt::Key_Up: moveSelection(-1); return true;
        // Delete shares the Remove button's guard, so it cannot overlap a Remove started from the
        // button.
        case Qt::Key_Delete: runGuarded(kRemove, [this] { removeItems(); }); return true;
        case Qt::Key_Down: moveSelection(1); return true;
        case Qt::Key_F1: runGuarded(kHelp, [this] { help(); }); return true;
        case Qt::Key_F2:
        case Qt::Key_F3:
        case Qt::Key_F4:
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F7:
        case Qt::Key_F8:
        case Qt::Key_F9:
        // These keys are consumed even when functionKey refuses them for lack of a vault.
        case Qt::Key_F11: functionKey(key); return true;
        default: return false;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A consumed key is not passed on to the watched widget.
        if (handleKey(static_cast<QKeyEvent*>(event)->key())) return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (const auto& [id, icon] : icons_)
            if (icon == watched && icon->isEnabled()) {
                runGuarded(id, [this, id] { iconClicked(id); });
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Only keys that handleKey does not use reach the dialog's own handling.
    if (!handleKey(event->key())) QDialog::keyPressEvent(event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction("&About Arkelon - Pro Edition", this, [this] { about(); });
    // exec blocks until the menu closes, so the stack-allocated menu outlives its use.
    menu.exec(event->globalPos());
}

}  // namespace arkelon
