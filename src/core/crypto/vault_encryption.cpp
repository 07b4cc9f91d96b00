#include "core/crypto/vault_encryption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/cipher_vfs.h"
#include "core/crypto/conversion_file.h"
#include "core/crypto/conversion_names.h"
#include "core/crypto/file_cipher.h"
#include "core/crypto/key_text.h"
#include "core/ports/progress.h"
#include "core/store/item_copy.h"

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

Reason unreadable(std::string_view name) {
    return {"Unable to read " + std::string(name) + ". Make sure other applications are not using it.", {}};
}

Reason unusableKey() { return {"Unable to initialize encryption.", {}}; }

// The file is readable and not empty; otherwise why not. Leaves its size in `info`.
std::optional<Reason> checkSource(const FileDescriptor& file, std::string_view name, struct stat& info) {
    if (!file || ::fstat(file.get(), &info) != 0) return unreadable(name);
    if (info.st_size == 0) return Reason{"File is empty.", {}};
    return std::nullopt;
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

Reason failureReason(FileCipherResult result, std::string_view name) {
    switch (result) {
    case FileCipherResult::BadKey: return unusableKey();
    case FileCipherResult::NoMemory: return {"Unable to allocate memory due to the file size.", {}};
    case FileCipherResult::ReadFailed: return unreadable(name);
    case FileCipherResult::Done:
    case FileCipherResult::WriteFailed: break;
    }
    return {"Unable to encrypt Vault.", {}};
}

// Writes the whole cipher beside `target`, flushes it and renames it into place, so `target`
// is either untouched or complete, whenever the process stops.
Outcome writeEncrypted(const FileDescriptor& source, const struct stat& info, const std::string& target,
                       std::string_view key, Progress& progress) {
    ConversionFile out(target);
    if (!out.ok()) return failedWith({"Unable to encrypt Vault.", {}});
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
    if (result != FileCipherResult::Done) return failedWith(failureReason(result, fileNamePart(target)));
    return {};
}

// Why the plain vault is still there, when it is.
std::optional<Reason> removePlainVault(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) ::chmod(path.c_str(), info.st_mode | S_IWUSR);
    if (::unlink(path.c_str()) == 0) return std::nullopt;
    return Reason{"Please manually delete this file after you close Arkelon:", path};
}

// The cipher's key for a typed key, or why there is none.
std::variant<std::string, Reason> usableKeyBytes(std::string_view typed) {
    std::optional<std::string> bytes = keyBytes(typed);
    if (!bytes) {
        std::string refusal = keyCharacterRefusal("The key", typed).value_or("");
        while (!refusal.empty() && refusal.back() == ' ') refusal.pop_back();
        return Reason{std::move(refusal), {}};
    }
    if (isUsableKey(*bytes)) return std::move(*bytes);
    wipeSecret(*bytes);
    return unusableKey();
}

Outcome convert(const std::string& path, std::string_view typedKey, Progress& progress) {
    auto plan = conversionNames(path, endsWithNoCase(path, "ddbs") ? Conversion::InPlace : Conversion::ToSecure);
    if (auto* refused = std::get_if<Reason>(&plan)) return failedWith(std::move(*refused));
    const ConversionNames& names = std::get<ConversionNames>(plan);
    const FileDescriptor source(::open(names.source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (auto why = checkSource(source, fileNamePart(path), info)) return failedWith(std::move(*why));
    progress.setWaitCursor(true);
    progress.setStatus("Encrypting " + std::string(fileNamePart(path)));
    progress.repaint();
    auto usable = usableKeyBytes(typedKey);
    if (auto* refused = std::get_if<Reason>(&usable)) return failedWith(std::move(*refused));
    std::string& key = std::get<std::string>(usable);
    const bool inPlace = names.target == names.source;
    for (const std::string& taken : {names.target, names.newLink}) {
        if (inPlace || taken.empty() || !pathExists(taken)) continue;
        wipeSecret(key);
        // The box shows six blanks after this one.
        return failedWith({"Secure vault " + taken + " already exists. ", {}});
    }
    removeConversionLeftovers(names.source);
    Outcome written = writeEncrypted(source, info, names.target, key, progress);
    wipeSecret(key);
    if (!written || inPlace) return written;
    if (auto left = removePlainVault(names.source)) written.warnings.push_back(std::move(*left));
    if (auto note = moveLink(names)) written.notes.push_back(std::move(*note));
    return written;
}

// A .ddbs that holds a plain database was left by an older session that ended while the vault
// was open. It is encrypted only after it proved to be a vault; opening it plain first also
// rolls back a journal left beside it.
Outcome encryptLeftPlain(const std::string& path, std::string_view key, Progress& progress,
                         const ConfirmLeftPlain& confirm) {
    if (!confirm || !confirm(leftPlainQuestion(fileNamePart(path)))) return failedWith();
    detachVaultKey(path);
    {
        Connection plain;
        if (!plain.open(path)) return failedWith();
        if (Outcome valid = validateVault(plain, path, false); !valid) return valid;
    }
    return encryptVaultFile(path, key, progress);
}

// A database without a vault table fails validation with the secure vault's words.
Outcome wrongKey(const std::string& path) {
    Connection empty;
    if (!empty.open(":memory:")) return failedWith();
    return validateVault(empty, path, true);
}

// The bytes a secure vault's header opens with. Earlier builds keyed vaults with the UTF-8
// bytes of the typed text; those still open with the key typed then.
std::variant<std::string, Reason> openingKeyBytes(int fd, std::string_view typed, Header& header) {
    auto usable = usableKeyBytes(typed);
    auto* bytes = std::get_if<std::string>(&usable);
    if (!bytes) return usable;
    header = readHeader(fd, *bytes);
    if (header == Header::Unknown && *bytes != typed && isUsableKey(typed) &&
        readHeader(fd, typed) == Header::Enciphered) {
        header = Header::Enciphered;
        *bytes = typed;
    }
    return usable;
}

// The same for the vault file at `path`, once it is known to be a file that may be read.
std::variant<std::string, Reason> openingKeyOfFile(const std::string& path, std::string_view typed, Header& header) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (auto why = checkSource(file, fileNamePart(path), info)) return std::move(*why);
    return openingKeyBytes(file.get(), typed, header);
}

}  // namespace

Reason leftPlainQuestion(std::string_view vaultName) {
    return {std::string(vaultName) + " is not encrypted: it holds a plain vault left behind by an interrupted session.\n"
                                     "Do you want to encrypt it now with the key you just typed?",
            {}};
}

Outcome encryptVaultFile(const std::string& path, std::string_view key, Progress& progress) {
    Outcome done = convert(path, key, progress);
    progress.showBar(false);
    progress.setPosition(0);
    progress.setStatus("");
    progress.setWaitCursor(false);
    return done;
}

Outcome writeSecureFile(const std::string& path, std::span<const unsigned char> plain, std::string_view key) {
    auto usable = usableKeyBytes(key);
    if (auto* refused = std::get_if<Reason>(&usable)) return failedWith(std::move(*refused));
    std::string& bytes = std::get<std::string>(usable);
    Blowfish cipher;
    const bool keyed = cipher.setKey(bytes);
    wipeSecret(bytes);
    if (!keyed) return failedWith(unusableKey());
    std::vector<unsigned char> enciphered(plain.begin(), plain.end());
    cipher.encrypt(enciphered.data(), enciphered.size());
    if (!writeFileBytes(path, enciphered)) return failedWith({"Unable to encrypt Vault.", systemErrorText(errno)});
    return {};
}

Outcome decryptVaultFile(OpenVault& vault, std::string_view key, Progress& progress, const ConfirmLeftPlain& confirm) {
    const std::string path = vault.path;
    vault.connection.close();
    Header header = Header::Unknown;
    auto opening = openingKeyOfFile(path, key, header);
    if (auto* refused = std::get_if<Reason>(&opening)) return failedWith(std::move(*refused));
    std::string bytes = std::move(std::get<std::string>(opening));
    Outcome usable = header == Header::Unknown ? wrongKey(path) : Outcome{};
    if (header == Header::Plain) usable = encryptLeftPlain(path, key, progress, confirm);
    if (usable) attachVaultKey(path, bytes);
    wipeSecret(bytes);
    if (!usable) return usable;
    if (!vault.connection.open(path)) {
        detachVaultKey(path);
        return failedWith({"Unable to decrypt Vault.", {}});
    }
    Outcome valid = validateVault(vault.connection, path, true);
    if (valid) return usable;
    vault.connection.close();
    detachVaultKey(path);
    return valid;
}

Outcome openSecureVault(OpenVault& vault, std::string key, Progress& progress, const ConfirmLeftPlain& confirm) {
    Outcome opened = decryptVaultFile(vault, key, progress, confirm);
    if (opened) vault.key = key;
    wipeSecret(key);
    return opened;
}

Outcome openSourceVault(Connection& connection, const std::string& path, std::string_view key) {
    connection.close();
    Header header = Header::Unknown;
    auto opening = openingKeyOfFile(path, key, header);
    if (auto* refused = std::get_if<Reason>(&opening)) return failedWith(std::move(*refused));
    std::string bytes = std::move(std::get<std::string>(opening));
    // A source is only read: one left plain by an interrupted session is read as it is.
    if (header == Header::Unknown) {
        wipeSecret(bytes);
        return wrongKey(path);
    }
    if (header == Header::Enciphered) attachVaultKey(path, bytes);
    wipeSecret(bytes);
    if (!openVaultForReading(connection, path)) {
        closeSourceVault(connection, path);
        return failedWith({"Unable to decrypt Vault.", {}});
    }
    Outcome valid = validateVault(connection, path, true);
    if (!valid) closeSourceVault(connection, path);
    return valid;
}

void closeSourceVault(Connection& connection, const std::string& path) {
    connection.close();
    detachVaultKey(path);
}

bool forgetVaultKey(OpenVault& vault) {
    if (vault.path.empty() || !vault.secure || vault.key.empty()) return false;
    // The file never left the secure format; only the key is to be forgotten.
    detachVaultKey(vault.path);
    wipeSecret(vault.key);
    return true;
}

}  // namespace arkelon
