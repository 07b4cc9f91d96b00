/*
 * The FTP upload's rules apart from any window: checking the four fields, reading and writing
 * ftp.ini, the status and error texts, and the upload itself. ftp.ini keeps the server, user and
 * folder. The password lives in the secret store, keyed by server and user, and saveFtpSettings
 * always writes the file's password line blank. loadFtpFields moves a password still found in the
 * file into the store. uploadFile stores the password once the server has logged the user in.
 */
#include "core/ops/ftp_upload.h"

#include <algorithm>
#include <string_view>

#include "core/common/path_rules.h"
#include "core/ops/item_write.h"
#include "core/ports/secret_store.h"
#include "core/settings/key_file.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"
#include "core/store/item_key.h"

namespace arkelon {

namespace {

constexpr std::string_view kServerKey = "Server:";
constexpr std::string_view kUserKey = "User:";
constexpr std::string_view kPasswordKey = "Password:";
constexpr std::string_view kFolderKey = "Folder:";

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL count; bytes from 0x80 up pass, so UTF-8 text is allowed.
        return byte < 0x20 || byte == 0x7F;
    });
}

// host, host:port or [v6]:port; nothing a URL would read as user, path, query or fragment.
bool isHostAndPort(std::string_view server) {
    // Called only after the server was found non-empty, so front() below has a character to read.
    if (server.find_first_of("/@?#\\ \t") != std::string_view::npos) return false;
    std::string_view port;
    if (server.front() == '[') {
        const size_t close = server.find(']');
        // "[]" and a bracket that never closes are refused.
        if (close == std::string_view::npos || close == 1) return false;
        const std::string_view rest = server.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        if (!rest.empty()) port = rest.substr(1);
        // A bracketed address without a port, such as "[::1]", is accepted as it stands.
        if (rest.empty()) return true;
    } else {
        const size_t colon = server.find(':');
        // A second colon is refused, so an IPv6 address has to be bracketed. ":21", with no host,
        // is refused too.
        if (colon == 0 || server.find(':', colon + 1) != std::string_view::npos) return false;
        if (colon != std::string_view::npos) port = server.substr(colon + 1);
        if (colon == std::string_view::npos) return true;
    }
    // The port must be one to five ASCII digits: "host:2121" and "[::1]:21" pass, while "host:"
    // and "host:ftp" fail.
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> ftpFieldsRefusal(const FtpFields& fields) {
    // The checks run in a fixed order and the first failure is returned; each text ends in spaces
    // for the box.
    if (fields.server.empty()) return "Please enter Server Name first.     ";
    if (fields.server.size() > 300) return "Server Name is too long.     ";
    if (fields.user.empty()) return "Please enter User Name first.     ";
    if (fields.user.size() > 50) return "User Name is too long.     ";
    if (fields.password.empty()) return "Please enter Password Name first.     ";
    if (fields.password.size() > 30) return "Password is too long.      ";
    if (fields.folder.size() > 300) return "Folder Name is too long.     ";
    const struct {
        const std::string& value;
        const char* name;
    } named[] = {{fields.server, "Server Name"},
                 {fields.user, "User Name"},
                 {fields.password, "Password"},
                 {fields.folder, "Folder Name"}};
    // Runs after the length checks, so an over-long field is reported for its length first.
    for (const auto& field : named)
        if (hasControlCharacter(field.value))
            return std::string(field.name) + " must not hold control characters.     ";
    if (!isHostAndPort(fields.server)) return "Server Name must be a host name or address, with an optional :port.     ";
    return std::nullopt;
}

FtpFields loadFtpFields(const ProgramFolders& folders, SecretStore& secrets) {
    FtpFields fields;
    // Only the four keys are read; a file that is missing or unreadable gives empty fields.
    const auto file = KeyFile::read(folders.file(settings::kFtpIni), {kServerKey, kUserKey, kPasswordKey, kFolderKey},
                                    kShortLineBuffer);
    if (!file) return fields;
    fields.server = file->text(kServerKey);
    fields.user = file->text(kUserKey);
    fields.folder = file->text(kFolderKey);
    const std::string written = file->text(kPasswordKey);
    if (!written.empty()) {
        fields.password = written;
        // Without a server and a user nothing would ever look the password up again.
        if (!fields.server.empty() && !fields.user.empty() && secrets.store(fields.server, fields.user, written))
            saveFtpSettings(folders, fields);
        return fields;
    }
    // When the store has no entry, the password is left empty.
    if (!fields.server.empty() && !fields.user.empty())
        fields.password = secrets.lookup(fields.server, fields.user).value_or("");
    return fields;
}

bool saveFtpSettings(const ProgramFolders& folders, const FtpFields& fields) {
    const std::string text = keyFileText(
        {{kServerKey, fields.server}, {kUserKey, fields.user}, {kPasswordKey, ""}, {kFolderKey, fields.folder}});
    return writeSettingsText(folders.file(settings::kFtpIni), text);
}

const char* ftpStageText(FtpStage stage) {
    switch (stage) {
        case FtpStage::Connecting: return "Connecting...";
        case FtpStage::ChangingFolder: return "Changing Directory...";
        case FtpStage::Transmitting: return "Transmitting File...";
    }
    return "";
}

const char* ftpOutcomeText(FtpOutcome outcome) {
    switch (outcome) {
        case FtpOutcome::Uploaded: return "Uploaded successfully...";
        case FtpOutcome::ConnectFailed: return "Failed to connect...";
        case FtpOutcome::FolderFailed: return "Failed to change directory...";
        case FtpOutcome::UploadFailed:
        case FtpOutcome::Cancelled: return "Unable to upload...";
    }
    return "";
}

std::optional<std::string> ftpConnectErrorText(const FtpResult& result) {
    if (result.outcome != FtpOutcome::ConnectFailed) return std::nullopt;
    std::string text = result.errorText;
    // One line, as the box shows it.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return text + ".     ";
}

std::optional<std::string> writeUploadFile(sqlite3* db, const ItemKey& key, const std::string& tempFolder,
                                           Progress& progress) {
    const std::string_view name = fileNamePart(key.name);
    // Only the last part of the item's name is used. An empty name, ".", ".." or a name holding a
    // backslash gives nothing, so the path is always a single name inside tempFolder.
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string_view::npos) return std::nullopt;
    if (!ensureFolder(tempFolder)) return std::nullopt;
    const std::string path = withTrailingSeparator(tempFolder) + std::string(name);
    // The file is readable by its owner only, and folders missing on its path are not made.
    if (!writeItemToFile(db, key, path, progress, MissingFolders::Fail, FileAccess::OwnerOnly)) return std::nullopt;
    return path;
}

FtpResult uploadFile(FtpClient& client, SecretStore& secrets, const ProgramFolders& folders, const FtpFields& fields,
                     const std::string& localPath, const FtpCallbacks& callbacks) {
    if (callbacks.stage) callbacks.stage(FtpStage::Connecting);
    const FtpRequest request{fields.server,   fields.user, fields.password, fields.folder, localPath,
                             std::string(fileNamePart(localPath))};
    const FtpResult result = client.upload(request, callbacks);
    // The fields are saved whatever the upload's outcome, except when the folder change failed.
    if (result.outcome != FtpOutcome::FolderFailed) saveFtpSettings(folders, fields);
    // A password the server refused is not worth keeping.
    if (result.loggedIn) secrets.store(fields.server, fields.user, fields.password);
    return result;
}

}  // namespace arkelon
