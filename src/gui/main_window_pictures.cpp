// The main window's picture commands: F2 and F3 capture, View and Print.
#include <QCoreApplication>

#include "app/capture_command.h"
#include "app/picture_command.h"
#include "core/settings/program_folders.h"
#include "gui/main_window.h"
#include "gui/picture_printer.h"
#include "gui/preview_window.h"
#include "gui/qt_clipboard_image.h"
#include "gui/qt_progress.h"
#include "gui/scan_to_vault_dialog.h"
#include "platform/linux/isolated_scanner.h"

namespace arkelon {

void MainWindow::capturePicture(bool scanner) {
    // The add works against the category and the filter state the list currently shows.
    AddContext add{state_.vault,     services_.prompts, *progress_, state_.changeLog,
                   state_.filters,   state_.list.shownCategory(), state_.list.filterOn()};
    QtPictureViewer viewer;
    CaptureContext context{add, services_.folders, viewer};
    AddOutcome outcome;
    if (scanner) {
        // The scanner branch runs its dialog from inside scanIntoVault, which receives either the
        // scanned file's path or nothing.
        scanIntoVault(context, outcome, [this, &viewer]() -> std::optional<std::string> {
            // The scanner device runs arkelon-cli from the folder that holds the running
            // executable.
            IsolatedScanner device(QCoreApplication::applicationDirPath().toStdString() + "/arkelon-cli");
            ScanToVaultDialog dialog({device, services_.prompts, viewer, [this](std::string_view tip) { speakTip(tip); }},
                                     services_.folders.temp(), this);
            // The exec result is ignored; scanned() alone says whether a scan was produced.
            dialog.exec();
            return dialog.scanned();
        });
    } else {
        QtClipboardImage clipboard;
        captureClipboardImage(context, outcome, clipboard);
    }
    // If nothing was added and no category changed, the window is left as it was.
    if (outcome.items.empty() && !outcome.categoriesChanged) return;
    // The list takes in the outcome before any redraw, so the reload below shows the new items.
    state_.list.applyAdded(*listServices_, outcome);
    if (outcome.categoriesChanged) showCategories();
    showCount();
    reloadRows();
    applyEnablingRules();
    // Only items that are listed and not replacements lead to highlighting the last row; a
    // replaced item keeps its place.
    for (const AddedItem& item : outcome.items)
        if (item.listed && !item.replaced) highlightRow(static_cast<int>(state_.list.rows().size()) - 1);
}

void MainWindow::picturesCommand(bool print) {
    ItemCommandContext context{state_, *listServices_, services_.speech};
    if (print) {
        // The printer and options dialogs are built once and reused for every selected picture.
        const PrintQuestions questions =
            printDialogs(this, services_.prompts, [this](std::string_view sentence) { speakTip(sentence); });
        forEachPictureWorkFile(context, selectedRows(), kPrintTip,
                               [&](const std::string& path) { printPicture(path, services_.prompts, questions); });
    } else {
        // A single viewer serves every selected picture.
        QtPictureViewer viewer(true);
        forEachPictureWorkFile(context, selectedRows(), kViewTip, [&](const std::string& path) { viewer.show(path); });
    }
}

}  // namespace arkelon
