#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "core/common/scratch_folder.h"
#include "core/ports/console_prompts.h"
#include "core/ports/screen_info.h"
#include "core/settings/program_folders.h"
#include "gui/app_modes.h"
#include "gui/qt_file_type_names.h"
#include "gui/qt_prompts.h"
#include "gui/qt_screen_info.h"
#include "gui/wait_cursor_speech.h"
#include "platform/linux/display_check.h"
#include "platform/linux/espeak_speech.h"
#include "platform/linux/flock_instance_lock.h"
#include "platform/linux/linux_system_info.h"
#include "platform/linux/pavucontrol_sound_settings.h"
#include "platform/linux/xdg_open_app.h"

namespace {

// The whole command-line tail is one argument, as a shortcut or scheduler passes it.
std::string argumentText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace arkelon;
    const std::string argument = argumentText(argc, argv);
    LinuxSystemInfo system;
    FlockInstanceLock lock;
    ProgramFolders folders(system.programPath());
    // Its scratch files stay apart from those of the command-line tool's runs beside it.
    const ScratchFolder scratch(folders.sharedTemp());
    if (scratch.made()) folders.useRunTemp(scratch.path());
    std::vector<std::string> filters;

    // The mode is known before any GUI object exists: runs without a window never touch the
    // display, and a window whose display does not answer is refused instead of aborting.
    // Without a window, boxes go to standard error.
    const bool windowed = !runsWithoutWindow(argument);
    // A shortcut launch is started from a desktop: its boxes are shown there when it answers.
    const bool boxes = windowed || parseCommandLine(argument).mode == StartMode::ItemShortcut;
    const std::optional<std::string> noDisplay = boxes ? displayProblem() : std::nullopt;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<Prompts> prompts;
    std::unique_ptr<ScreenInfo> display;
    if (boxes && !noDisplay) {
        app = std::make_unique<QApplication>(argc, argv);
        prompts = std::make_unique<QtPrompts>();
        display = std::make_unique<QtScreenInfo>();
    } else {
        prompts = std::make_unique<ConsolePrompts>();
        display = std::make_unique<NoScreen>();
    }
    EspeakSpeech voice;
    WaitCursorSpeech speech(voice);
    PavucontrolSoundSettings soundSettings;
    QtFileTypeNames fileTypes;
    XdgOpenApp apps;
    AppModes modes({folders, *prompts, speech, soundSettings, system, fileTypes, apps},
                   noDisplay.value_or("The window needs a display."));
    StartupServices services{lock, *display, system, *prompts, modes};
    return runStartup(argument, folders, services, filters);
}
