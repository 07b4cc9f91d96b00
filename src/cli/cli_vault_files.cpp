#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/vault_key.h"
#include "common/path_rules.h"
#include "vault/blowfish.h"
#include "vault/cipher_vfs.h"
#include "vault/statement.h"
#include "vault/text_entry.h"
#include "vault/vault_encryption.h"

namespace arkelon::cli {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool flushFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    return ::close(fd) == 0 && flushed;
}

void flushFolder(const std::string& path) {
    const std::string folder(folderPart(path));
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A plain vault that opens and validates; tells why not.
bool isPlainVault(CliContext& context, const std::string& path) {
    if (::access(path.c_str(), R_OK) != 0) {
        tell("Unable to open " + path + ": " + systemErrorText(errno));
        return false;
    }
    Connection connection;
    return connection.open(path) && validateVault(connection, path, false, context.prompts());
}

// The plain twin of the open secure vault, complete and flushed under a temporary name.
bool writePlainCopy(CliContext& context, const std::string& partial) {
    Statement copy(context.db(), "VACUUM INTO ?");
    copy.bind(partial);
    if (!copy.execute()) return false;
    Connection check;
    return check.open(partial) && validateVault(check, partial, false, context.prompts()) && flushFile(partial);
}

}  // namespace

int runCreate(CliContext& context) {
    const std::string& path = context.vaultPath();
    if (!endsWithNoCase(path, ".ddb")) {
        tell("A new vault's name ends in .ddb; encrypt it afterwards to make it secure.");
        return kExitUsage;
    }
    if (exists(path)) {
        tell(path + " already exists.");
        return kExitItemsFailed;
    }
    return createVaultFromTemplate(path, context.prompts()) ? kExitOk : kExitItemsFailed;
}

int runEncrypt(CliContext& context) {
    const std::string& path = context.vaultPath();
    if (isSecureVaultPath(path)) {
        tell(path + " is a secure vault already.");
        return kExitUsage;
    }
    if (!isPlainVault(context, path)) return kExitItemsFailed;
    std::optional<std::string> key = readVaultKey(context.options().keyFile, path, true);
    if (!key) return kExitItemsFailed;
    // The window's key entry must be able to type the key, or the vault opens nowhere else.
    if (const auto refusal = textEntryRefusal(TextEntryMode::Password, *key)) {
        wipeSecret(*key);
        tell("The key is refused: " + tidyMessage(*refusal));
        return kExitItemsFailed;
    }
    const bool done = encryptVaultFile(path, *key, context.prompts(), context.progress());
    wipeSecret(*key);
    if (!done) return kExitItemsFailed;
    tell(path + " is now the secure vault " + path + "s. It can not be opened without its key.");
    return context.prompts().errors() > 0 ? kExitItemsFailed : kExitOk;
}

int runDecrypt(CliContext& context) {
    const std::string& path = context.vaultPath();
    if (!isSecureVaultPath(path)) {
        tell(path + " is not a secure vault (.ddbs).");
        return kExitUsage;
    }
    const std::string target = path.substr(0, path.size() - 1);
    if (exists(target)) {
        tell(target + " already exists.");
        return kExitItemsFailed;
    }
    if (!context.openVault()) return kExitItemsFailed;

    std::string partial = target + ".XXXXXX";
    const int fd = ::mkostemp(partial.data(), O_CLOEXEC);
    if (fd < 0) {
        tell("Unable to write " + target + ": " + systemErrorText(errno));
        return kExitItemsFailed;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) ::fchmod(fd, info.st_mode & 0777);
    ::close(fd);
    const bool written = writePlainCopy(context, partial);
    context.closeVault();
    if (!written || ::rename(partial.c_str(), target.c_str()) != 0) {
        ::unlink(partial.c_str());
        tell("Unable to decrypt " + path + ".");
        return kExitItemsFailed;
    }
    flushFolder(target);
    ::chmod(path.c_str(), info.st_mode | S_IWUSR);
    if (::unlink(path.c_str()) != 0) {
        tell("The plain vault " + target + " is complete; please delete " + path + " yourself.");
        return kExitItemsFailed;
    }
    tell(path + " is now the plain vault " + target + ".");
    return kExitOk;
}

}  // namespace arkelon::cli
