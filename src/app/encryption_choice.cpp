/*
 * Checks a plain vault before encryption is turned on. Its secure twin's name must be free, and a
 * vault above 20 whole megabytes gets a notice of how long encryption may take.
 */
#include "app/encryption_choice.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/common/path_rules.h"
#include "core/ports/prompts.h"

namespace arkelon {
namespace {

constexpr std::uintmax_t kMegabyte = 1048576;
// Above this many megabytes the user hears how long encryption may take.
constexpr std::uintmax_t kQuietMegabytes = 20;

std::string encryptionTimeText(std::uintmax_t megabytes, std::string_view vaultPath) {
    // Half a second per megabyte, truncated: for example, 50 MB gives 25 seconds and 41 MB gives
    // 20.
    const auto seconds = static_cast<std::uintmax_t>(static_cast<double>(megabytes) * 0.5);
    char size[32];
    std::snprintf(size, sizeof size, "%.0f", static_cast<double>(megabytes));
    return "It might take over " + std::to_string(seconds) + " seconds to encrypt: " +
           std::string(fileNamePart(vaultPath)) + ".     \nVault Size: " + size +
           "MB. Recommended size for secure vaults is under 200MB.     ";
}

}  // namespace

std::string secureTwinPath(std::string_view vaultPath) { return std::string(vaultPath) + "s"; }

std::string secureVaultExistsText(std::string_view vaultPath) {
    return "Secure vault " + secureTwinPath(vaultPath) + " already exists.      ";
}

bool checkEncryptionChoice(std::string_view vaultPath, Prompts& prompts) {
    if (vaultPath.empty()) return true;
    std::error_code error;
    // A failed existence check counts as the twin being absent.
    if (std::filesystem::exists(secureTwinPath(vaultPath), error)) {
        showError(prompts, secureVaultExistsText(vaultPath));
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(std::string(vaultPath), error);
    // A size that cannot be read skips the notice but still accepts the choice.
    if (error) return true;
    // Whole megabytes, rounded down. For example, 20.9 MB counts as 20 and gets no notice, while
    // 21 MB shows it.
    const std::uintmax_t megabytes = size / kMegabyte;
    if (megabytes > kQuietMegabytes) showInformation(prompts, encryptionTimeText(megabytes, vaultPath));
    return true;
}

}  // namespace arkelon
