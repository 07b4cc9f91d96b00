#pragma once
// A vault on disk whose items come from real files, and the main window's state around it.
#include <gtest/gtest.h>

#include <string>

#include "app/main_state.h"
#include "core/settings/program_folders.h"
#include "support/recording_result_log.h"
#include "support/recording_speech.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon::test {

class SyncFixture : public ::testing::Test {
protected:
    SyncFixture();

    // Writes a source file below the test folder and returns its full path.
    std::string source(const std::string& name, const std::string& content) const;
    // Stores the file's present content as `revision` of its own path.
    void store(const std::string& path, int64_t revision, const std::string& category = "none",
               const std::string& scanned = "no") const;
    // Writes `content` to `path`, then stores it.
    std::string storeContent(const std::string& name, const std::string& content, int64_t revision,
                             const std::string& category = "none") const;
    void openVault();
    int64_t count(const std::string& sql) const;

    TempDir dir;
    ProgramFolders folders{dir.file("prog/Arkelon")};
    std::string vaultPath = dir.file("v.ddb");
    ScriptedPrompts prompts;
    ScriptedProgress progress;
    RecordingSpeech speech;
    RecordingResultLog results;
    MainState state;
    VaultHooks hooks;
    ListServices services{state.vault, prompts, progress, folders, hooks, nullptr, state.filters};
};

}  // namespace arkelon::test
