#pragma once
// Where a secure vault's key comes from: the first line of a key file, or the terminal with
// echo off. Never the command line or the environment, and it is never printed.
#include <optional>
#include <string>

namespace arkelon::cli {

// Reads the key for `vaultPath`; `confirm` asks twice on the terminal (for a new key).
// Tells why when there is none.
std::optional<std::string> readVaultKey(const std::string& keyFile, const std::string& vaultPath, bool confirm);

// A password the same way: the first line of `passwordFile`, or asked with `question`.
std::optional<std::string> readPassword(const std::string& passwordFile, const std::string& question);

}  // namespace arkelon::cli
