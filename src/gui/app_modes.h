#pragma once
#include <string>

#include "app/startup.h"
#include "gui/main_window.h"

namespace arkelon {

// The program's modes.
class AppModes final : public StartupModes {
public:
    // `displayProblem` says why the window cannot open when no application object was made.
    AppModes(MainWindowServices services, std::string displayProblem)
        : services_(services), displayProblem_(std::move(displayProblem)) {}

    bool synchronizeUnattended(const std::string& vaultPath, const std::string& email) override;
    bool launchItemShortcut(const std::string& parameterFile) override;
    void showHelpTopic(int topic) override;
    bool runMainWindow(const std::string& vaultPath) override;

private:
    MainWindowServices services_;
    std::string displayProblem_;
};

}  // namespace arkelon
