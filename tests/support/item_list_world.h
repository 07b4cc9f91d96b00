#pragma once
// An item list over a vault file in a fresh folder, with scripted prompts and progress and the
// spoken tips recorded.
#include <string>
#include <vector>

#include "app/item_list.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon::test {

struct ItemListWorld {
    TempDir dir;
    std::string path = dir.file("v.ddb");
    ProgramFolders folders{dir.file("Arkelon")};
    OpenVault vault;
    VaultHooks hooks;
    ScriptedPrompts prompts;
    ScriptedProgress progress;
    std::vector<std::string> tips;
    std::vector<std::string> filters;
    ListServices services{vault, prompts, progress, folders, hooks,
                          [this](std::string_view sentence) { tips.emplace_back(sentence); }, filters};
    ItemList list;
};

inline std::vector<std::string> rowKeys(const std::vector<RowRef>& rows) {
    std::vector<std::string> keys;
    for (const RowRef& row : rows) keys.push_back(row->rowKey);
    return keys;
}

}  // namespace arkelon::test
