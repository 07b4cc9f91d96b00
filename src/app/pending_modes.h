#pragma once
#include "app/startup.h"

namespace arkelon {

// The modes as far as they are built: each one that is not says so on standard error.
class PendingModes final : public StartupModes {
public:
    void synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                               const std::string& email) override;
    void launchItemShortcut(const std::string& parameterFile) override;
    void showHelpTopic(int topic) override;
    void runMainWindow(const std::string& vaultPath) override;
};

}  // namespace arkelon
