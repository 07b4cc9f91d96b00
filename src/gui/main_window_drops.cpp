/*
 * Loads folders and files into the vault from F7, from search-and-load and from drag and drop.
 * Each path builds a FolderLoadContext whose callback redraws the categories, rows and enabling
 * rules. It raises folderLoading_ for the whole load, calls the matching app-level function, then
 * runs refreshAll. A drop is only collected while the event is handled; the load itself runs later
 * through a queued call, guarded by the same key as F7.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QUrl>

#include "app/add_folder.h"
#include "app/power_load.h"
#include "app/saved_searches_list.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"
#include "gui/file_formats_dialog.h"
#include "gui/find_files_dialog.h"
#include "gui/main_window.h"
#include "gui/path_list_dialog.h"
#include "gui/qt_result_log.h"
#include "gui/saved_searches_dialog.h"

namespace arkelon {

namespace {

// Folder loads from F7 and from drops share one guard: one load at a time.
constexpr int kFolderLoadCommand = Qt::Key_F7;

}  // namespace

// The callback repaints the list viewport with repaint() rather than update(), so it is drawn at
// once instead of on a later pass of the event loop.
FolderLoadContext MainWindow::folderLoadContext() {
    return {state_, *listServices_, *resultLog_, [this] {
                showCategories();
                reloadRows();
                applyEnablingRules();
                list_->viewport()->repaint();
            }};
}

void MainWindow::addFolderToVault() {
    // QScopedValueRollback sets the flag for this scope and restores its earlier value on any
    // exit, so refreshAll below still runs with the flag raised.
    const QScopedValueRollback loading(folderLoading_, true);
    FolderLoadContext context = folderLoadContext();
    // The qualification is needed: unqualified, the name would find this member function instead
    // of the free function.
    arkelon::addFolderToVault(context);
    refreshAll();
}

void MainWindow::searchAndLoad() {
    const QScopedValueRollback loading(folderLoading_, true);
    FolderLoadContext context = folderLoadContext();
    const auto tip = [this](std::string_view sentence) { speakTip(sentence); };
    // Path-list services use no third service here.
    const PathListServices pathServices{services_.prompts, tip, {}};
    // pathServices is captured by value, so the lambda keeps its own copy for as long as it lives.
    const auto pathList = [this, pathServices](const PathListSettings& settings) {
        return showPathList(settings, pathServices, this);
    };
    const std::string ini = services_.folders.file(settings::kSearchIni);
    const FindFilesServices findServices{
        services_.prompts, services_.folders, tip, pathList,
        [this](const std::string& current) { return runFileFormatsDialog(current, services_.prompts, this); },
        [this, ini, tip] {
            // A new SavedSearchList is built each time the dialog opens, from the search ini path
            // worked out once above.
            SavedSearchList list(ini, services_.prompts, tip);
            return runSavedSearchesDialog(list, this);
        },
        state_.vault.path};
    // findServices is captured by reference. That holds only because powerLoad runs the lambda
    // before this function returns.
    const PowerLoadDialogs dialogs{[this, &findServices]() -> std::optional<FoundFiles> {
                                       // Each Find Files run gets a fresh rule object, dated with
                                       // today().
                                       FindFiles rules(findServices, today());
                                       FindFilesDialog dialog(rules, this);
                                       // Cancelling the dialog yields no files, which powerLoad
                                       // receives as an empty optional.
                                       if (dialog.exec() != QDialog::Accepted) return std::nullopt;
                                       return dialog.found();
                                   },
                                   pathList};
    powerLoad(context, dialogs);
    refreshAll();
}

void MainWindow::dropPaths(const std::vector<std::string>& paths) {
    // Guarded by F7's key, so a drop cannot start while an F7 folder load runs, and F7 cannot
    // start during a drop.
    runGuarded(kFolderLoadCommand, [this, &paths] {
        const QScopedValueRollback loading(folderLoading_, true);
        FolderLoadContext context = folderLoadContext();
        dropFiles(context, paths);
        refreshAll();
    });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted. Any other drag is left unaccepted and so refused.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    // Move events are checked the same way, so the accepted state holds while the pointer moves
    // over the window.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    // Anything but a local file becomes an empty entry, which the handler ignores.
    std::vector<std::string> paths;
    // encodeName converts the path to the local file-system encoding before it becomes a
    // std::string.
    for (const QUrl& url : event->mimeData()->urls()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    // After the drop returns, so that the program the files came from is not kept waiting.
    QMetaObject::invokeMethod(this, [this, paths] { dropPaths(paths); }, Qt::QueuedConnection);
}

}  // namespace arkelon
