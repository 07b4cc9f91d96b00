/*
 * Provides the entry points of the installer, uninstaller, cleanup program and desktop-files
 * writer, and wires Linux platform services and Qt prompts into the rules classes and setup
 * windows. The installer checks requirements, then runs the profile and options dialogs before it
 * installs and may launch the program. The uninstaller gives its lock, scheduled-task and cleanup
 * steps to UninstallerDialog as callbacks. Cleanup runs its logic first, shows text when told to
 * and then removes its own copy.
 */
#include "gui/setup_programs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <span>
#include <string>
#include <vector>

#include "app/installer_rules.h"
#include "app/os_table.h"
#include "app/uninstall_rules.h"
#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"
#include "core/ops/desktop_integration.h"
#include "core/ports/pause.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"
#include "gui/artwork_painter.h"
#include "gui/qt_look.h"
#include "gui/qt_prompts.h"
#include "gui/qt_screen_info.h"
#include "gui/setup_windows.h"
#include "platform/linux/crontab_scheduler.h"
#include "platform/linux/desktop_cache_tools.h"
#include "platform/linux/flock_instance_lock.h"
#include "platform/linux/linux_system_info.h"

namespace arkelon {

namespace {

std::string programFolder() { return std::string(folderPart(LinuxSystemInfo().programPath())); }

std::string desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

bool startIn(const std::string& program, const QStringList& arguments, const std::string& folder) {
    return QProcess::startDetached(qText(program), arguments, qText(folder));
}

// The whole command-line tail, as a shortcut or the uninstaller passes it.
std::string parameterText(int argc, char** argv) {
    std::string text;
    // Arguments after the program name are joined by single spaces: {prog, a, b} gives "a b".
    for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
    return text;
}

bool requirementsMet(const std::string& platform, Prompts& prompts) {
    if (!osAccepted(platform)) {
        showError(prompts,
                  "Minimum Requirements: 2000/XP/2003/Vista.     \n"
                  "If you must have it for Windows 98/ME/NT, please contact us.     ",
                  "OS Requirements");
        return false;
    }
    const auto dpi = QtScreenInfo().logicalDpiY();
    // Without a primary screen the DPI is unknown and the check passes; any known value other than
    // 96 stops setup.
    if (dpi && *dpi != 96) {
        showError(prompts, "Display DPI must be set to: Normal size (96 DPI).      ", "Display Requirements");
        return false;
    }
    return true;
}

}  // namespace

int runInstaller(int argc, char** argv) {
    QApplication app(argc, argv);
    QtPrompts prompts;
    const std::string platform = osName(LinuxSystemInfo().version());
    if (!requirementsMet(platform, prompts)) return 1;
    ProfileDialog profile;
    if (profile.exec() != QDialog::Accepted) return 1;
    // Unpacked files are found beside the installer: a file manager does not promise the cwd.
    InstallerRules rules(programFolder(), homeFolder(), platform);
    rules.setProfile(profile.profile());
    InstallOptionsDialog options(rules, prompts, pauseFor);
    if (options.exec() != QDialog::Accepted) return 1;
    DesktopCacheTools caches;
    // InstallOptionsDialog only runs the progress sequence; the installation itself happens here,
    // once that dialog ended Accepted.
    if (!rules.install(prompts, desktopPlacesFromEnvironment(desktopFolder()), caches)) return 1;
    if (rules.launch()) {
        QStringList arguments;
        for (const std::string& argument : rules.launchArguments()) arguments << qText(argument);
        // The program is started detached, with the install folder as its working directory, so
        // the installer can return at once.
        startIn(rules.installFolder() + "Arkelon", arguments, rules.installFolder());
        return 0;
    }
    CompletionDialog().exec();
    return 0;
}

int runUninstaller(int argc, char** argv) {
    QApplication app(argc, argv);
    QtPrompts prompts;
    FlockInstanceLock lock;
    CrontabScheduler scheduler;
    const std::string folder = programFolder();
    // The callbacks capture lock, prompts, scheduler and folder by reference; these stay valid
    // because exec returns before this function does.
    UninstallerDialog dialog(
        [&] { return claimForUninstall(lock, prompts); },
        [&](int step) {
            // Of the hundred steps, only this one removes the scheduled task.
            if (step == 39) removeScheduledTask(scheduler, folder);
        },
        [&] {
            const std::string temp = temporaryRoot();
            // The cleanup program starts only when the copy into the temporary root succeeded; it
            // gets the program folder as its argument and runs in the temporary root.
            if (const auto copy = copyCleanupProgram(folder, temp)) startIn(*copy, {qText(folder)}, temp);
        },
        pauseFor);
    dialog.exec();
    return 0;
}

int runCleanup(int argc, char** argv) {
    // Read before QApplication exists, since QApplication may take its own options out of argv.
    const std::string parameter = parameterText(argc, argv);
    QApplication app(argc, argv);
    QtPrompts prompts;
    FlockInstanceLock lock;
    DesktopCacheTools caches;
    CleanupServices services{prompts, lock, caches, homeFolder(),
                             desktopPlacesFromEnvironment({}).dataHome, pauseFor};
    const CleanupResult result = arkelon::runCleanup(parameter, services);
    if (result.showDialog) CleanupDialog(result.text).exec();
    // Runs after any dialog has closed, as the last step before exiting.
    removeOwnCopy(LinuxSystemInfo().programPath());
    return result.exitCode;
}

int runDesktopFilesWriter(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const auto writeText = [](const std::string& path, const std::string& text) {
        return writeFileOut(path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()),
                            MissingFolders::Create) == 0;
    };
    // Only the icon mode builds a QGuiApplication for the painting; the text modes run without
    // one.
    if (words.size() == 3 && words[0] == "icon") {
        QGuiApplication app(argc, argv);
        // SIZE is both width and height: 48 gives a 48 by 48 PNG.
        const int size = std::stoi(words[2]);
        return paintEmblem(Emblem::Vault, QSize(size, size)).save(qText(words[1]), "PNG") ? 0 : 1;
    }
    if (words.size() == 2 && words[0] == "mime") return writeText(words[1], vaultMimeText()) ? 0 : 1;
    if (words.size() == 3 && words[0] == "entry") {
        DesktopEntry entry = programMenuEntry(withTrailingSeparator(words[2]));
        // A package has no submenu of its own: the entry goes where office programs are.
        entry.categories = "Office;";
        return writeText(words[1], desktopEntryText(entry)) ? 0 : 1;
    }
    // Any other argument shape returns 2, apart from the 1 that marks a failed write.
    return 2;
}

}  // namespace arkelon
