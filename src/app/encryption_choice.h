#pragma once
// The checks run when the user picks "turn encryption on" in the Advanced options. The
// conversion itself happens when the vault closes.
#include <string>
#include <string_view>

namespace arkelon {

class Prompts;

// The name a plain vault gets once it is encrypted: its path + "s".
std::string secureTwinPath(std::string_view vaultPath);

// The refusal when that name is already taken.
std::string secureVaultExistsText(std::string_view vaultPath);

// False, after saying so, when the secure twin already exists. Otherwise true, after
// telling how long encryption may take when the vault is above 20 MB.
// No vault (an empty path) passes without checks.
bool checkEncryptionChoice(std::string_view vaultPath, Prompts& prompts);

}  // namespace arkelon
