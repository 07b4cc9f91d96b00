#include "app/app_modes.h"

#include <QApplication>
#include <cstdio>

#include "app/help_window.h"
#include "app/main_window.h"
#include "sync/synchronize_unattended.h"
#include "vault/compression_filters.h"

namespace arkelon {

namespace {
void notYet(const char* what, const std::string& detail) {
    std::fprintf(stderr, "Arkelon: %s is not available in this build yet (%s).\n", what, detail.c_str());
}
}  // namespace

AppModes::AppModes(const ProgramFolders& folders, Prompts& prompts, Speech& speech, SoundSettings& soundSettings,
                   const SystemInfo& system, const FileTypeNames& fileTypes, OpenWithApp& apps)
    : folders_(folders),
      prompts_(prompts),
      speech_(speech),
      soundSettings_(soundSettings),
      system_(system),
      fileTypes_(fileTypes),
      apps_(apps) {}

void AppModes::synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                                     const std::string& email) {
    arkelon::synchronizeUnattended(keys, vaultPath, email, folders_, loadFilters(folders_));
}

void AppModes::launchItemShortcut(const std::string& parameterFile) { notYet("the item shortcut", parameterFile); }

void AppModes::showHelpTopic(int topic) {
    if (qApp) showHelp(folders_, topic);
}

void AppModes::runMainWindow(const std::string& vaultPath) {
    if (!qApp) {
        std::fprintf(stderr, "Arkelon: the window needs a display (set DISPLAY).\n");
        return;
    }
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    palette.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(palette);
    MainWindow window({folders_, prompts_, speech_, soundSettings_, system_, fileTypes_, apps_}, vaultPath);
    window.exec();
}

}  // namespace arkelon
