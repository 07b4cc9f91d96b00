/*
 * Builds the inputs for creating a desktop shortcut to a vault item and hands them to
 * createItemShortcut. The icon file is written from the program artwork the first time it is
 * needed, and the same path is returned on every call.
 */
#include "gui/item_shortcut_window.h"

#include <QPixmap>
#include <QStandardPaths>
#include <filesystem>

#include "app/item_shortcut.h"
#include "core/ports/system_info.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"
#include "gui/artwork.h"

namespace arkelon {

std::string programIconFile(const ProgramFolders& folders) {
    const std::string path = folders.shipped("arkelon.png");
    std::error_code ignored;
    // A failed existence check counts as missing; the save result is not checked, and the path is
    // returned either way.
    if (!std::filesystem::exists(path, ignored)) artwork(128).save(QString::fromStdString(path), "PNG");
    return path;
}

void createItemShortcutFromWindow(const MainWindowServices& services, const OpenVault& vault,
                                  const std::string& rowKey) {
    // Qt supplies the user's desktop folder, where the launcher is placed.
    const std::string desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    const ShortcutPlace place{services.folders, services.system.programPath(), programIconFile(services.folders),
                              desktop};
    createItemShortcut(place, services.prompts, vault.path, vault.secure, rowKey);
}

}  // namespace arkelon
