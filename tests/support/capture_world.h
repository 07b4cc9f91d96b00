#pragma once
// What the capture commands run on: an opened vault, the add's context answering through the
// given prompts, and a viewer that shows nothing.
#include <string>
#include <vector>

#include "app/add_file.h"
#include "app/capture_command.h"
#include "core/ports/picture_viewer.h"
#include "core/settings/program_folders.h"
#include "core/store/change_log.h"
#include "support/opened_vault.h"
#include "support/scripted_progress.h"

namespace arkelon::test {

class NoViewer final : public PictureViewer {
public:
    void show(const std::string&) override {}
};

struct CaptureWorld {
    CaptureWorld(OpenedVault& vault, Prompts& prompts, const ProgramFolders& folders)
        : add{vault.vault, prompts, progress, log, filters, "all categories"}, context{add, folders, viewer} {}
    CaptureWorld(const CaptureWorld&) = delete;
    CaptureWorld& operator=(const CaptureWorld&) = delete;

    ScriptedProgress progress;
    ChangeLog log;
    std::vector<std::string> filters;
    NoViewer viewer;
    AddContext add;
    CaptureContext context;
    AddOutcome outcome;
};

}  // namespace arkelon::test
