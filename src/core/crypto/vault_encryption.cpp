#include "core/crypto/vault_encryption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <utility>

#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/cipher_vfs.h"
#include "core/crypto/conversion_file.h"
#include "core/crypto/conversion_names.h"
#include "core/crypto/file_cipher.h"
#include "core/crypto/key_text.h"
#include "core/crypto/new_key.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"

namespace arkelon {

namespace {

constexpr uint64_t kProgressThreshold = 26214400;
constexpr uint64_t kMebibyte = 1048576;
// The first 16 bytes of every SQLite database, terminator included.
constexpr char kDatabaseHeader[16] = "SQLite format 3";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    bool close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string unreadableText(std::string_view name) {
    return "Unable to read " + std::string(name) + ". Make sure other applications are not using it.     ";
}

void showUnusableKey(Prompts& prompts) { showError(prompts, "Unable to initialize encryption.     "); }

// The file is readable and not empty; otherwise tells why. Leaves its size in `info`.
bool checkSource(const FileDescriptor& file, std::string_view name, struct stat& info, Prompts& prompts) {
    if (!file || ::fstat(file.get(), &info) != 0) {
        showError(prompts, unreadableText(name));
        return false;
    }
    if (info.st_size == 0) {
        showError(prompts, "File is empty.     ");
        return false;
    }
    return true;
}

enum class Header { Enciphered, Plain, Unknown };

// The header tells a right key from a wrong one without handing the file to SQLite, which
// could otherwise roll a journal back with the wrong key.
Header readHeader(int fd, std::string_view key) {
    unsigned char bytes[sizeof kDatabaseHeader];
    if (::pread(fd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return Header::Unknown;
    if (std::memcmp(bytes, kDatabaseHeader, sizeof bytes) == 0) return Header::Plain;
    Blowfish cipher;
    if (!cipher.setKey(key)) return Header::Unknown;
    cipher.decrypt(bytes, sizeof bytes);
    return std::memcmp(bytes, kDatabaseHeader, sizeof bytes) == 0 ? Header::Enciphered : Header::Unknown;
}

void showFailure(FileCipherResult result, std::string_view name, Prompts& prompts) {
    switch (result) {
    case FileCipherResult::Done: return;
    case FileCipherResult::BadKey: showUnusableKey(prompts); return;
    case FileCipherResult::NoMemory: showError(prompts, "Unable to allocate memory due to the file size.     "); return;
    case FileCipherResult::ReadFailed: showError(prompts, unreadableText(name)); return;
    case FileCipherResult::WriteFailed: showError(prompts, "Unable to encrypt Vault.     "); return;
    }
}

// Writes the whole cipher beside `target`, flushes it and renames it into place, so `target`
// is either untouched or complete, whenever the process stops.
bool writeEncrypted(const FileDescriptor& source, const struct stat& info, const std::string& target,
                    std::string_view key, Prompts& prompts, Progress& progress) {
    ConversionFile out(target);
    if (!out.ok()) {
        showError(prompts, "Unable to encrypt Vault.     ");
        return false;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    const bool showBar = size > kProgressThreshold;
    if (showBar) {
        progress.setRange(0, static_cast<int>(size / kMebibyte) + 1);
        progress.setPosition(0);
        progress.showBar(true);
    }
    FileCipherResult result =
        cipherFile(source.get(), out.fd(), size, key, CipherDirection::Encrypt, [&](uint64_t piecesWritten) {
            if (!showBar) return;
            progress.setPosition(static_cast<int>(piecesWritten));
            progress.repaint();
        });
    if (result == FileCipherResult::Done && !out.commit(info.st_mode & 0777)) result = FileCipherResult::WriteFailed;
    if (result != FileCipherResult::Done) {
        showFailure(result, fileNamePart(target), prompts);
        return false;
    }
    return true;
}

void removePlainVault(const std::string& path, Prompts& prompts) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) ::chmod(path.c_str(), info.st_mode | S_IWUSR);
    if (::unlink(path.c_str()) != 0)
        showError(prompts, "Please manually delete this file after you close Arkelon:     \n" + path);
}

// The cipher's key for a typed key; tells why there is none.
std::optional<std::string> usableKeyBytes(std::string_view typed, Prompts& prompts) {
    std::optional<std::string> bytes = keyBytes(typed);
    if (!bytes) {
        showError(prompts, keyCharacterRefusal("The key", typed).value_or(""));
        return std::nullopt;
    }
    if (isUsableKey(*bytes)) return bytes;
    wipeSecret(*bytes);
    showUnusableKey(prompts);
    return std::nullopt;
}

bool convert(const std::string& path, std::string_view typedKey, Prompts& prompts, Progress& progress) {
    const std::optional<ConversionNames> names =
        conversionNames(path, endsWithNoCase(path, "ddbs") ? Conversion::InPlace : Conversion::ToSecure, prompts);
    if (!names) return false;
    const FileDescriptor source(::open(names->source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!checkSource(source, fileNamePart(path), info, prompts)) return false;
    progress.setWaitCursor(true);
    progress.setStatus("Encrypting " + std::string(fileNamePart(path)));
    progress.repaint();
    std::optional<std::string> key = usableKeyBytes(typedKey, prompts);
    if (!key) return false;
    const bool inPlace = names->target == names->source;
    for (const std::string& taken : {names->target, names->newLink}) {
        if (inPlace || taken.empty() || !pathExists(taken)) continue;
        showError(prompts, "Secure vault " + taken + " already exists.      ");
        wipeSecret(*key);
        return false;
    }
    removeConversionLeftovers(names->source);
    const bool written = writeEncrypted(source, info, names->target, *key, prompts, progress);
    wipeSecret(*key);
    if (!written) return false;
    if (inPlace) return true;
    removePlainVault(names->source, prompts);
    moveLink(*names, prompts);
    return true;
}

// A .ddbs that holds a plain database was left by an older session that ended while the vault
// was open. It is encrypted only after it proved to be a vault; opening it plain first also
// rolls back a journal left beside it.
bool encryptLeftPlain(const std::string& path, std::string_view key, Prompts& prompts, Progress& progress) {
    const std::string name(fileNamePart(path));
    if (!askYesNo(prompts, name + " is not encrypted: it holds a plain vault left behind by an interrupted session.     \n"
                                  "Do you want to encrypt it now with the key you just typed?     "))
        return false;
    detachVaultKey(path);
    {
        Connection plain;
        if (!plain.open(path) || !validateVault(plain, path, false, prompts)) return false;
    }
    return encryptVaultFile(path, key, prompts, progress);
}

void showWrongKey(const std::string& path, Prompts& prompts) {
    // A database without a vault table fails validation with the secure vault's message.
    Connection empty;
    if (empty.open(":memory:")) validateVault(empty, path, true, prompts);
}

std::optional<std::string> askKey(Prompts& prompts, std::string caption = "Enter Encryption Key") {
    TextEntryRequest request;
    request.caption = std::move(caption);
    request.mode = TextEntryMode::Password;
    std::optional<EnteredText> entered = prompts.enterText(request);
    if (!entered) return std::nullopt;
    return std::move(entered->text);
}

std::optional<std::string> askConfirmedKey(Prompts& prompts) {
    return askNewKey([&prompts](bool again) { return askKey(prompts, again ? "Confirm Encryption Key" : "Enter Encryption Key"); },
                     [&prompts] { showError(prompts, kKeysDiffer); });
}

// The bytes a secure vault's header opens with. Earlier builds keyed vaults with the UTF-8
// bytes of the typed text; those still open with the key typed then.
std::optional<std::string> openingKeyBytes(int fd, std::string_view typed, Header& header, Prompts& prompts) {
    std::optional<std::string> bytes = usableKeyBytes(typed, prompts);
    if (!bytes) return std::nullopt;
    header = readHeader(fd, *bytes);
    if (header == Header::Unknown && *bytes != typed && isUsableKey(typed) &&
        readHeader(fd, typed) == Header::Enciphered) {
        header = Header::Enciphered;
        *bytes = typed;
    }
    return bytes;
}

}  // namespace

bool encryptVaultFile(const std::string& path, std::string_view key, Prompts& prompts, Progress& progress) {
    const bool done = convert(path, key, prompts, progress);
    progress.showBar(false);
    progress.setPosition(0);
    progress.setStatus("");
    progress.setWaitCursor(false);
    return done;
}

bool decryptVaultFile(OpenVault& vault, std::string_view key, Prompts& prompts, Progress& progress) {
    const std::string path = vault.path;
    vault.connection.close();
    Header header = Header::Unknown;
    std::optional<std::string> bytes;
    {
        const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info {};
        if (!checkSource(file, fileNamePart(path), info, prompts)) return false;
        bytes = openingKeyBytes(file.get(), key, header, prompts);
        if (!bytes) return false;
    }
    bool usable = header != Header::Unknown;
    if (!usable)
        showWrongKey(path, prompts);
    else if (header == Header::Plain)
        usable = encryptLeftPlain(path, key, prompts, progress);
    if (usable) attachVaultKey(path, *bytes);
    wipeSecret(*bytes);
    if (!usable) return false;
    if (!vault.connection.open(path)) {
        detachVaultKey(path);
        showError(prompts, "Unable to decrypt Vault.     ");
        return false;
    }
    if (validateVault(vault.connection, path, true, prompts)) return true;
    vault.connection.close();
    detachVaultKey(path);
    return false;
}

void encryptOnClose(OpenVault& vault, Prompts& prompts, Progress& progress) {
    if (vault.path.empty() || !vault.secure) return;
    if (!vault.key.empty()) {
        // The file never left the secure format; only the key is to be forgotten.
        detachVaultKey(vault.path);
        wipeSecret(vault.key);
        return;
    }
    std::optional<std::string> key = askConfirmedKey(prompts);
    if (!key) return;
    showInformation(prompts, std::string(fileNamePart(vault.path)) +
                                 " is about to be encrypted with the key you typed.     \n"
                                 "Please write it down now! Encrypted vaults can NOT be opened without keys.     ");
    progress.setWaitCursor(true);
    progress.setStatus("Encrypting Current Vault - Please wait...");
    progress.repaint();
    if (encryptVaultFile(vault.path, *key, prompts, progress))
        showInformation(prompts, "The current vault was encrypted successfully.     ");
    wipeSecret(*key);
}

void addVaultEncryption(VaultHooks& hooks, Progress& progress) {
    hooks.openSecure = [&progress](OpenVault& vault, Prompts& prompts) {
        std::optional<std::string> key = askKey(prompts);
        if (!key) return false;
        const bool opened = decryptVaultFile(vault, *key, prompts, progress);
        if (opened) vault.key = *key;
        wipeSecret(*key);
        return opened;
    };
    hooks.encryptOnClose = [&progress](OpenVault& vault, Prompts& prompts) { encryptOnClose(vault, prompts, progress); };
}

}  // namespace arkelon
