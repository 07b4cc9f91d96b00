#include "core/ops/item_shortcut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/ops/item_write.h"
#include "core/ops/synchronize_unattended.h"
#include "core/pack/checksum.h"
#include "core/ports/progress.h"
#include "core/settings/key_file.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"
#include "core/store/connection.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "core/store/revisions.h"

namespace arkelon {

namespace {

constexpr std::string_view kFileKey = "File:";
constexpr std::string_view kRevisionKey = "Revision:";

// The revision the launch writes: the shortcut's own, raised to the newest stored one.
int64_t newestRevision(sqlite3* db, const ShortcutFile& shortcut) {
    const int64_t named = readNumber(shortcut.revision);
    return std::max<int64_t>(named, latestRevision(db, shortcut.file));
}

// Rewriting is safe only when the file holds nothing the vault lacks.
LaunchWrite stateOfFile(sqlite3* db, const std::string& name, int64_t revision) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) return LaunchWrite::Written;
    // A file that cannot be read cannot be shown to hold a stored revision.
    const FileCrc crc = fileChecksum(name);
    if (crc.error != 0) return LaunchWrite::Diverged;
    const ContentMark held{checksumText(crc), info.st_size == 0};
    const auto newest = storedRevision(db, name, revision);
    if (newest && holdsContent(newest->checksum, newest->regsize, held)) return LaunchWrite::Unchanged;
    return findSameChecksum(db, name, held) ? LaunchWrite::Written : LaunchWrite::Diverged;
}

// False when another program still holds the vault after the wait; a vault that cannot be
// opened at all is left to the steps that follow.
bool vaultFreeWithin(const std::string& vaultPath, const VaultWait& wait) {
    Connection probe;
    if (::access(vaultPath.c_str(), R_OK) != 0 || !probe.openReadOnly(vaultPath)) return true;
    probe.setBusyTimeout(std::chrono::milliseconds(0));
    if (validateVault(probe, vaultPath, false) || !probe.heldElsewhere()) return true;
    if (wait.waiting) wait.waiting(true);
    probe.resetHeldElsewhere();
    probe.setBusyTimeout(wait.timeout);
    const bool free = validateVault(probe, vaultPath, false) || !probe.heldElsewhere();
    if (wait.waiting) wait.waiting(false);
    return free;
}

}  // namespace

std::string shortcutFileText(const ShortcutFile& shortcut) {
    return std::string(settings::kVaultKey) + shortcut.vault + "\n" + std::string(kFileKey) + shortcut.file + "\n" +
           std::string(kRevisionKey) + shortcut.revision;
}

std::optional<ShortcutFile> readShortcutFile(const std::string& path, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    ::close(fd);
    const auto file = KeyFile::read(path, {settings::kVaultKey, kFileKey, kRevisionKey});
    if (!file) {
        error = EIO;
        return std::nullopt;
    }
    return ShortcutFile{file->text(settings::kVaultKey), file->text(kFileKey), file->text(kRevisionKey)};
}

ShortcutLaunch launchShortcutItem(const ShortcutFile& shortcut, const ProgramFolders& folders,
                                  const std::vector<std::string>& filters, const VaultWait& wait) {
    ShortcutLaunch launch;
    if (!vaultFreeWithin(shortcut.vault, wait)) {
        launch.write = LaunchWrite::VaultInUse;
        launch.reason = vaultInUseReason(shortcut.vault).headline;
        return launch;
    }
    launch.syncProblems = synchronizeVaultFile(shortcut.vault, {}, folders, filters).problems;
    emptyFolder(folders.temp());

    Connection connection;
    if (::access(shortcut.vault.c_str(), R_OK) != 0 || !connection.openReadOnly(shortcut.vault)) return launch;
    connection.setBusyTimeout(wait.timeout);
    const ItemKey key{shortcut.file, newestRevision(connection.get(), shortcut)};
    if (!storedRevision(connection.get(), key.name, key.revision)) {
        // A vault taken again by another program since the wait is no vault without the item.
        const bool held = connection.heldElsewhere();
        launch.write = held ? LaunchWrite::VaultInUse : LaunchWrite::Failed;
        launch.reason = held ? vaultInUseReason(shortcut.vault).headline : "Error: The item is not in the vault";
        return launch;
    }
    launch.write = stateOfFile(connection.get(), key.name, key.revision);
    if (launch.write == LaunchWrite::Diverged)
        launch.reason = "The file holds changes that are not in the vault, so it was left as it is.";
    if (launch.write != LaunchWrite::Written) return launch;

    struct stat before {};
    const bool existed = ::stat(key.name.c_str(), &before) == 0;
    NullProgress quiet;
    const ItemWrite written = writeItemToSource(connection.get(), key, quiet);
    if (!written) {
        launch.write = LaunchWrite::Failed;
        launch.reason = written.reason;
        return launch;
    }
    // A launch refreshes the content; the file keeps the mode its owner gave it.
    if (existed) ::chmod(key.name.c_str(), before.st_mode & 07777);
    return launch;
}

}  // namespace arkelon
