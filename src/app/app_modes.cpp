/*
 * Carries out the startup modes. Unattended synchronization runs with the compression filters
 * loaded from the program folders. The help topic and the main window need a QApplication, and the
 * item shortcut only prints a notice to standard error.
 */
#include "app/app_modes.h"

#include <QApplication>
#include <cstdio>

#include "app/help_window.h"
#include "sync/synchronize_unattended.h"
#include "ui/qt_look.h"
#include "vault/compression_filters.h"

namespace arkelon {

namespace {
void notYet(const char* what, const std::string& detail) {
    // Writes to standard error only; no dialog is shown.
    std::fprintf(stderr, "Arkelon: %s is not available in this build yet (%s).\n", what, detail.c_str());
}
}  // namespace

void AppModes::synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                                     const std::string& email) {
    arkelon::synchronizeUnattended(keys, vaultPath, email, services_.folders, loadFilters(services_.folders));
}

void AppModes::launchItemShortcut(const std::string& parameterFile) { notYet("the item shortcut", parameterFile); }

void AppModes::showHelpTopic(int topic) {
    // Without a QApplication the help request is silently dropped.
    if (qApp) showHelp(services_.folders, topic);
}

void AppModes::runMainWindow(const std::string& vaultPath) {
    if (!qApp) {
        std::fprintf(stderr, "Arkelon: the window needs a display (set DISPLAY).\n");
        return;
    }
    // The application palette is set before the window is built, so the window and its dialogs use
    // the grey background.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, kGrey);
    // Disabled controls keep the style's greyed text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    QApplication::setPalette(palette);
    MainWindow window(services_, vaultPath);
    // Blocks until the main window closes.
    window.exec();
}

}  // namespace arkelon
