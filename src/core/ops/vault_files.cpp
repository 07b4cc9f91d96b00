/*
 * Recognises the open vault and its "-journal" file by device and inode, both taken once when the
 * object is built, so a file met under another name or through a link still matches. A file that
 * was absent at that moment is never matched.
 */
#include "core/ops/vault_files.h"

namespace arkelon {

VaultFiles::VaultFiles(const std::string& vaultPath)
    : vault_(identityOf(vaultPath)), journal_(identityOf(vaultPath + "-journal")) {}

std::optional<VaultFiles::Identity> VaultFiles::identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

bool VaultFiles::holds(const struct stat& info) const {
    const Identity identity{info.st_dev, info.st_ino};
    return identity == vault_ || identity == journal_;
}

bool VaultFiles::holds(const std::string& path) const {
    const std::optional<Identity> identity = identityOf(path);
    return identity && (identity == vault_ || identity == journal_);
}

}  // namespace arkelon
