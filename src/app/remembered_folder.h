#pragma once
// File dialogs open in the folder the user last picked a file in (setup.ini).
#include <optional>
#include <string>
#include <vector>

#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"

namespace arkelon {

class RememberedFolder {
public:
    // The program folder unless setup.ini names another.
    explicit RememberedFolder(const ProgramFolders& folders);

    const std::string& folder() const { return folder_; }

    // Single-file and save dialogs remember the chosen file's folder.
    std::optional<std::string> openFile(Prompts& prompts, FileRequest request);
    std::optional<std::string> saveFile(Prompts& prompts, FileRequest request);
    // The multiple-selection dialog only reads the remembered folder.
    std::vector<std::string> openFiles(Prompts& prompts, FileRequest request) const;

private:
    void remember(const std::string& chosenPath);

    std::string setupPath_;
    std::string folder_;
};

}  // namespace arkelon
