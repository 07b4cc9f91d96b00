#pragma once
// The copy of a closed vault file that goes onto a disc: the file as it lies on disk (a secure
// vault stays encrypted), complete under its own name or not there at all.
#include <string>

#include "core/common/reason.h"

namespace arkelon {

// Copies `vaultPath` into `folder` under its file name, replacing a copy there: written under a
// temporary name, flushed to the disk, then renamed. On failure nothing of the copy is left
// and the reason holds the system's words. `copied` receives the copy's path.
Outcome copyVaultFile(const std::string& vaultPath, const std::string& folder, std::string& copied);

}  // namespace arkelon
