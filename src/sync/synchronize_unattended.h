#pragma once
// The scheduled run: the whole vault without any window, its results in a Sync log file in
// the program folder.
#include <string>
#include <vector>

#include "vault/item_key.h"

namespace arkelon {

class ProgramFolders;

// Opens the vault itself and closes it before returning. `keys` lists every row of the vault;
// `filters` is the compression filter list. The e-mail address of the task file is taken but
// not used: nothing is sent from here.
void synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath, const std::string& email,
                           const ProgramFolders& folders, const std::vector<std::string>& filters);

}  // namespace arkelon
