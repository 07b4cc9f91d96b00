/*
 * Carries out each startup mode by handing the stored services to core operations. These are an
 * unattended synchronize that shows each problem as an error, launching a shortcut's item with a
 * notice, a help topic, and the main window. The GUI modes check qApp first, since the application
 * object may not exist. Without it, runMainWindow prints displayProblem_ to standard error and
 * fails.
 */
#include "gui/app_modes.h"

#include <QApplication>
#include <cstdio>

#include "app/item_shortcut.h"
#include "core/ops/synchronize_unattended.h"
#include "core/pack/compression_filters.h"
#include "core/ports/prompts.h"
#include "core/store/connection.h"
#include "gui/help_window.h"
#include "gui/launch_notice.h"
#include "gui/qt_look.h"

namespace arkelon {

bool AppModes::synchronizeUnattended(const std::string& vaultPath, const std::string& email) {
    const UnattendedResult result =
        synchronizeVaultFile(vaultPath, email, services_.folders, loadFilters(services_.folders));
    for (const std::string& problem : result.problems) showError(services_.prompts, problem);
    return result.synchronized;
}

bool AppModes::launchItemShortcut(const std::string& parameterFile) {
    LaunchNotice notice;
    return arkelon::launchItemShortcut(parameterFile, services_.folders, loadFilters(services_.folders),
                                       {services_.prompts, services_.apps, notice, kVaultBusyTimeout});
}

void AppModes::showHelpTopic(int topic) {
    if (qApp) showHelp(services_.folders, topic);
}

bool AppModes::runMainWindow(const std::string& vaultPath) {
    if (!qApp) {
        std::fprintf(stderr, "Arkelon: %s\n", displayProblem_.c_str());
        return false;
    }
    // The grey window colour is set for the whole application before the window is made, so
    // widgets created after it take it.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, kGrey);
    // Disabled controls keep the style's greyed text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    QApplication::setPalette(palette);
    MainWindow window(services_, vaultPath);
    window.exec();
    return true;
}

}  // namespace arkelon
