/*
 * Converts a plain vault database into its enciphered form and opens an enciphered one with a
 * typed key, sending every message and status through the Prompts and Progress objects.
 * encryptVaultFile runs convert, which checks the source, writes the cipher to a temporary file
 * beside the target and renames it into place, then resets the progress state whatever the
 * outcome. decryptVaultFile closes the open connection and reads the first 16 bytes to decide
 * whether the key fits, the file is plain, or neither; only then does it attach the key and
 * reopen. addVaultEncryption installs both directions as the open and close hooks, which pass the
 * key between them through the OpenVault.
 */
#include "vault/vault_encryption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <utility>

#include "common/path_rules.h"
#include "ui/progress.h"
#include "ui/prompts.h"
#include "vault/blowfish.h"
#include "vault/cipher_vfs.h"
#include "vault/file_cipher.h"

namespace arkelon {

namespace {

// 26214400 bytes is 25 MiB; only sources larger than this show a progress bar.
constexpr uint64_t kProgressThreshold = 26214400;
constexpr uint64_t kMebibyte = 1048576;
// The first 16 bytes of every SQLite database, terminator included.
constexpr char kDatabaseHeader[16] = "SQLite format 3";

// Owns a POSIX descriptor and closes it when it goes out of scope; copying is deleted so two
// owners never close the same number.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Returns true when already closed or when close succeeds; exchange stores -1 before closing,
    // so the destructor never closes the descriptor a second time, even after a failed close.
    bool close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string unreadableText(std::string_view name) {
    return "Unable to read " + std::string(name) + ". Make sure other applications are not using it.     ";
}

void showUnusableKey(Prompts& prompts) { showError(prompts, "Unable to initialize encryption.     "); }

// Uses lstat, so a dangling symbolic link at the path still counts as existing and blocks the
// conversion.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The file is readable and not empty; otherwise tells why. Leaves its size in `info`.
bool checkSource(const FileDescriptor& file, std::string_view name, struct stat& info, Prompts& prompts) {
    // A failed open leaves a negative descriptor, which gets the same message as a failed fstat.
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
    // A file shorter than 16 bytes, or a failed read, gives Unknown before any key is tried.
    if (::pread(fd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return Header::Unknown;
    if (std::memcmp(bytes, kDatabaseHeader, sizeof bytes) == 0) return Header::Plain;
    // Only when the bytes are not already the plain header is the key tried: they are decrypted in
    // place and compared again, and a key the cipher rejects or a mismatch both give Unknown.
    Blowfish cipher;
    if (!cipher.setKey(key)) return Header::Unknown;
    cipher.decrypt(bytes, sizeof bytes);
    return std::memcmp(bytes, kDatabaseHeader, sizeof bytes) == 0 ? Header::Enciphered : Header::Unknown;
}

// Flushes the directory after the rename so the new entry is on disk too; an empty folder part
// means the current directory, and a failed open is ignored.
void syncFolder(const std::string& path) {
    const std::string folder(folderPart(path));
    FileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) ::fsync(directory.get());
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
    // mkostemp replaces the six X characters in place, so partial ends up naming the temporary
    // file it created beside the target.
    std::string partial = target + ".XXXXXX";
    FileDescriptor out(::mkostemp(partial.data(), O_CLOEXEC));
    if (!out) {
        showError(prompts, "Unable to encrypt Vault.     ");
        return false;
    }
    ::fchmod(out.get(), info.st_mode & 0777);
    const auto size = static_cast<uint64_t>(info.st_size);
    const bool showBar = size > kProgressThreshold;
    if (showBar) {
        // The range is whole mebibytes plus one: a 30 MiB source (31457280 bytes) gives 31457280 /
        // 1048576 = 30, so 0..31.
        progress.setRange(0, static_cast<int>(size / kMebibyte) + 1);
        progress.setPosition(0);
        progress.showBar(true);
    }
    FileCipherResult result =
        cipherFile(source.get(), out.get(), size, key, CipherDirection::Encrypt, [&](uint64_t piecesWritten) {
            if (!showBar) return;
            progress.setPosition(static_cast<int>(piecesWritten));
            progress.repaint();
        });
    // Done is kept only if the data reaches disk, the descriptor closes cleanly and the rename
    // succeeds; a failure at any of these counts as WriteFailed and removes the temporary file,
    // leaving target as it was.
    if (result == FileCipherResult::Done && (::fsync(out.get()) != 0 || !out.close() ||
                                             ::rename(partial.c_str(), target.c_str()) != 0))
        result = FileCipherResult::WriteFailed;
    if (result != FileCipherResult::Done) {
        ::unlink(partial.c_str());
        showFailure(result, fileNamePart(target), prompts);
        return false;
    }
    syncFolder(target);
    return true;
}

// Adds owner write permission before unlinking; if unlink still fails the user is told to delete
// the plain file by hand, and the conversion still counts as done.
void removePlainVault(const std::string& path, Prompts& prompts) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) ::chmod(path.c_str(), info.st_mode | S_IWUSR);
    if (::unlink(path.c_str()) != 0)
        showError(prompts, "Please manually delete this file after you close Arkelon:     \n" + path);
}

// The wait cursor and status set here are not undone on the early returns; encryptVaultFile resets
// them on every path.
bool convert(const std::string& path, std::string_view key, Prompts& prompts, Progress& progress) {
    const FileDescriptor source(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!checkSource(source, fileNamePart(path), info, prompts)) return false;
    progress.setWaitCursor(true);
    progress.setStatus("Encrypting " + std::string(fileNamePart(path)));
    progress.repaint();
    if (!isUsableKey(key)) {
        showUnusableKey(prompts);
        return false;
    }
    // A path ending in ddbs (any case) is rewritten in place; any other, e.g. home.ddb, goes to
    // home.ddbs, and the plain file is removed only after the new one has been renamed into place.
    const bool inPlace = endsWithNoCase(path, "ddbs");
    const std::string target = inPlace ? path : path + "s";
    if (!inPlace && exists(target)) {
        showError(prompts, "Secure vault " + target + " already exists.      ");
        return false;
    }
    if (!writeEncrypted(source, info, target, key, prompts, progress)) return false;
    if (!inPlace) removePlainVault(path, prompts);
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
        // This scope closes the plain connection before encryptVaultFile rewrites the file beneath
        // it.
        Connection plain;
        if (!plain.open(path) || !validateVault(plain, path, false, prompts)) return false;
    }
    return encryptVaultFile(path, key, prompts, progress);
}

void showWrongKey(const std::string& path, Prompts& prompts) {
    // A database without a vault table fails validation with the secure vault's message.
    Connection empty;
    // If even the in-memory database fails to open, no message is shown at all.
    if (empty.open(":memory:")) validateVault(empty, path, true, prompts);
}

std::optional<EnteredText> askKey(Prompts& prompts) {
    TextEntryRequest request;
    request.caption = "Enter Encryption Key";
    request.mode = TextEntryMode::Password;
    return prompts.enterText(request);
}

}  // namespace

// Wraps convert so that the bar, position, status and wait cursor are reset on success and failure
// alike.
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
    // Closing first means nothing holds the file while it is read, possibly rewritten as a vault,
    // and reopened with the key.
    vault.connection.close();
    Header header = Header::Unknown;
    {
        // The descriptor lives only in this block, so it is closed before encryptLeftPlain
        // rewrites a plain file.
        const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info {};
        if (!checkSource(file, fileNamePart(path), info, prompts)) return false;
        if (!isUsableKey(key)) {
            showUnusableKey(prompts);
            return false;
        }
        header = readHeader(file.get(), key);
    }
    // A Plain file that encryptLeftPlain turns into a vault falls through to the keyed open below,
    // because header stays Plain rather than Unknown.
    if (header == Header::Plain && !encryptLeftPlain(path, key, prompts, progress)) return false;
    if (header == Header::Unknown) {
        showWrongKey(path, prompts);
        return false;
    }
    attachVaultKey(path, key);
    // On a failed open, and likewise after failed validation, the key is detached again so it
    // never stays attached to a vault that did not open.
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
    // Nothing to do unless a secure vault is open.
    if (vault.path.empty() || !vault.secure) return;
    if (!vault.key.empty()) {
        // The file never left the secure format; only the key is to be forgotten.
        detachVaultKey(vault.path);
        wipeSecret(vault.key);
        return;
    }
    // Offers encryption when the vault holds no key; cancelling the key prompt leaves the file as
    // it is.
    std::optional<EnteredText> entered = askKey(prompts);
    if (!entered) return;
    showInformation(prompts, std::string(fileNamePart(vault.path)) +
                                 " is about to be encrypted with the key you typed.     \n"
                                 "Please write it down now! Encrypted vaults can NOT be opened without keys.     ");
    progress.setWaitCursor(true);
    progress.setStatus("Encrypting Current Vault - Please wait...");
    progress.repaint();
    if (encryptVaultFile(vault.path, entered->text, prompts, progress))
        showInformation(prompts, "The current vault was encrypted successfully.     ");
    // The typed key is wiped whether or not encryption succeeded.
    wipeSecret(entered->text);
}

// Both lambdas capture progress by reference, so it must outlive the hooks.
void addVaultEncryption(VaultHooks& hooks, Progress& progress) {
    hooks.openSecure = [&progress](OpenVault& vault, Prompts& prompts) {
        std::optional<EnteredText> entered = askKey(prompts);
        if (!entered) return false;
        const bool opened = decryptVaultFile(vault, entered->text, prompts, progress);
        // The key is kept only after a successful open; encryptOnClose uses its presence to tell a
        // file still in secure format from one that needs encrypting. The entered copy is wiped
        // either way.
        if (opened) vault.key = entered->text;
        wipeSecret(entered->text);
        return opened;
    };
    hooks.encryptOnClose = [&progress](OpenVault& vault, Prompts& prompts) { encryptOnClose(vault, prompts, progress); };
}

}  // namespace arkelon
