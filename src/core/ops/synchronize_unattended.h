#pragma once
// The scheduled run: the whole vault without any window, its results in a Sync log file in
// the program folder.
#include <string>
#include <vector>

#include "core/store/item_key.h"

namespace arkelon {

class ProgramFolders;

struct UnattendedResult {
    // False when the vault could not be opened, read or upgraded: nothing was compared.
    bool synchronized = true;
    // For whoever started the run: why it failed, and a log that could not be written.
    std::vector<std::string> problems;
};

// Lists every item of the vault file on a connection of its own, then synchronizes them as
// synchronizeUnattended does. A vault without items gets no log; one that cannot be opened or
// read gets a log saying why.
UnattendedResult synchronizeVaultFile(const std::string& vaultPath, const std::string& email,
                                      const ProgramFolders& folders, const std::vector<std::string>& filters);

// The Sync log of a scheduled run that did not get as far as synchronizing: the header when
// the vault is known, then why, naming the vault or else `taskFile`. Cron keeps no output, so
// this is the only trace such a run leaves. Empty, or why no log could be written.
std::string logUnsynchronizedRun(const std::string& vaultPath, const std::string& taskFile, const std::string& why,
                                 const ProgramFolders& folders);

// Opens the vault itself and closes it before returning. `keys` lists every row of the vault;
// `filters` is the compression filter list. The e-mail address of the task file is taken but
// not used: nothing is sent from here.
UnattendedResult synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                                       const std::string& email, const ProgramFolders& folders,
                                       const std::vector<std::string>& filters);

}  // namespace arkelon
