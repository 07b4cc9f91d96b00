#pragma once
// A folder with a vault path, source files and the window's core at hand.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/item_list.h"
#include "cli_run.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon::test {

struct CliFixture {
    CliRun cli(const std::vector<std::string>& arguments, const ChildSettings& settings = {}) const {
        return runCli(arguments, dir.path(), settings);
    }

    // The window's full load of `path`: the keys of its list rows.
    std::vector<std::string> windowRowKeys(const std::string& path, const VaultHooks& hooks = {}) {
        OpenVault opened;
        opened.path = path;
        std::vector<std::string> filters;
        ListServices services{opened, prompts, progress, folders, hooks, [](std::string_view) {}, filters};
        ItemList list;
        std::vector<std::string> keys;
        if (!list.loadVault(services)) return keys;
        for (const RowRef& row : list.rows()) keys.push_back(row->rowKey);
        closeVault(opened, hooks);
        return keys;
    }

    TempDir dir;
    std::string vault = dir.file("v.ddb");
    ProgramFolders folders{dir.file("Arkelon")};
    ScriptedPrompts prompts;
    ScriptedProgress progress;
};

}  // namespace arkelon::test
