#pragma once
// The open vault and its rollback journal, under whatever name or link a walk meets them: a
// load of the vault's own folder must never store them into the vault.
#include <sys/stat.h>

#include <optional>
#include <string>

namespace arkelon {

class VaultFiles {
public:
    explicit VaultFiles(const std::string& vaultPath);

    bool holds(const struct stat& info) const;
    bool holds(const std::string& path) const;

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> identityOf(const std::string& path);

    std::optional<Identity> vault_;
    std::optional<Identity> journal_;
};

}  // namespace arkelon
