#pragma once
#include "app/main_window.h"
#include "app/startup.h"

namespace arkelon {

// The program's modes. Those still to come say so on standard error.
class AppModes final : public StartupModes {
public:
    explicit AppModes(MainWindowServices services) : services_(services) {}

    void synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                               const std::string& email) override;
    void launchItemShortcut(const std::string& parameterFile) override;
    void showHelpTopic(int topic) override;
    void runMainWindow(const std::string& vaultPath) override;

private:
    MainWindowServices services_;
};

}  // namespace arkelon
