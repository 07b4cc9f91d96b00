/*
 * Keeps the folder that file dialogs open in. It starts as the data folder, or as the last folder
 * stored in the setup file. Each file chosen in a single open or save dialog moves it there and
 * writes it back to the setup file, while the multiple-selection dialog only reads it.
 */
#include "app/remembered_folder.h"

#include "core/common/path_rules.h"
#include "core/settings/settings_catalogue.h"
#include "core/settings/settings_file.h"

namespace arkelon {

RememberedFolder::RememberedFolder(const ProgramFolders& folders)
    : setupPath_(folders.file(settings::kSetupIni)), folder_(folders.data()) {
    // Whole lines, so that long folder names come back intact.
    if (const auto file = SettingsFile::read(setupPath_, kWholeLines, 5))
        if (auto last = file->value(settings::kLastKey)) folder_ = std::move(*last);
}

std::optional<std::string> RememberedFolder::openFile(Prompts& prompts, FileRequest request) {
    // The folder the caller put in the request is always replaced by the remembered one.
    request.initialFolder = folder_;
    auto chosen = prompts.chooseOpenFile(request);
    if (chosen) remember(*chosen);
    return chosen;
}

std::optional<std::string> RememberedFolder::saveFile(Prompts& prompts, FileRequest request) {
    request.initialFolder = folder_;
    auto chosen = prompts.chooseSaveFile(request);
    if (chosen) remember(*chosen);
    return chosen;
}

std::vector<std::string> RememberedFolder::openFiles(Prompts& prompts, FileRequest request) const {
    request.initialFolder = folder_;
    return prompts.chooseOpenFiles(request);
}

void RememberedFolder::remember(const std::string& chosenPath) {
    folder_ = std::string(folderPart(chosenPath));
    // folder_ changes before the write and the write's result is not checked, so the next dialog
    // opens in the new folder whether or not the setup file was written.
    writeSettingsText(setupPath_, std::string(settings::kLastKey) + folder_ + "\n");
}

}  // namespace arkelon
