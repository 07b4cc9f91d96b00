#pragma once
#include "app/startup.h"

namespace arkelon {

class FileTypeNames;
class OpenWithApp;
class ProgramFolders;
class Prompts;
class SoundSettings;
class Speech;
class SystemInfo;

// The program's modes. Those still to come say so on standard error.
class AppModes final : public StartupModes {
public:
    AppModes(const ProgramFolders& folders, Prompts& prompts, Speech& speech, SoundSettings& soundSettings,
             const SystemInfo& system, const FileTypeNames& fileTypes, OpenWithApp& apps);

    void synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                               const std::string& email) override;
    void launchItemShortcut(const std::string& parameterFile) override;
    void showHelpTopic(int topic) override;
    void runMainWindow(const std::string& vaultPath) override;

private:
    const ProgramFolders& folders_;
    Prompts& prompts_;
    Speech& speech_;
    SoundSettings& soundSettings_;
    const SystemInfo& system_;
    const FileTypeNames& fileTypes_;
    OpenWithApp& apps_;
};

}  // namespace arkelon
