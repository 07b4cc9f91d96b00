#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QUrl>

#include "app/add_folder.h"
#include "gui/main_window.h"
#include "gui/qt_result_log.h"

namespace arkelon {

namespace {

// Folder loads from F7 and from drops share one guard: one load at a time.
constexpr int kFolderLoadCommand = Qt::Key_F7;

}  // namespace

FolderLoadContext MainWindow::folderLoadContext() {
    return {state_, *listServices_, *resultLog_, [this] {
                showCategories();
                reloadRows();
                applyEnablingRules();
                list_->viewport()->repaint();
            }};
}

void MainWindow::addFolderToVault() {
    const QScopedValueRollback loading(folderLoading_, true);
    FolderLoadContext context = folderLoadContext();
    arkelon::addFolderToVault(context);
    refreshAll();
}

void MainWindow::dropPaths(const std::vector<std::string>& paths) {
    runGuarded(kFolderLoadCommand, [this, &paths] {
        const QScopedValueRollback loading(folderLoading_, true);
        FolderLoadContext context = folderLoadContext();
        dropFiles(context, paths);
        refreshAll();
    });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    // Anything but a local file becomes an empty entry, which the handler ignores.
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    // After the drop returns, so that the program the files came from is not kept waiting.
    QMetaObject::invokeMethod(this, [this, paths] { dropPaths(paths); }, Qt::QueuedConnection);
}

}  // namespace arkelon
