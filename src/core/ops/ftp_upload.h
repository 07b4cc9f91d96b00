#pragma once
// The FTP upload's rules without a window: the checks on the four fields, ftp.ini, the status
// texts and the order of connect, remember and store. The window and the tool both run it.
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/ftp_client.h"

struct sqlite3;

namespace arkelon {

class ProgramFolders;
class Progress;
class SecretStore;
struct ItemKey;

struct FtpFields {
    std::string server;
    std::string user;
    std::string password;
    std::string folder;
};

// The first refusal of the fields as an error box's text; empty when they may be sent.
// Lengths count bytes of UTF-8. Control characters would reach the server's command line
// as commands of their own, and a server that is more than a host could redirect the upload.
std::optional<std::string> ftpFieldsRefusal(const FtpFields& fields);

// The fields as ftp.ini and the secret store give them. A password still written in ftp.ini
// is taken and, when the file names a server and a user, moved to the store and blanked in the
// file once the store keeps it.
FtpFields loadFtpFields(const ProgramFolders& folders, SecretStore& secrets);

// Rewrites ftp.ini whole, the password line always empty; false when it could not be written.
bool saveFtpSettings(const ProgramFolders& folders, const FtpFields& fields);

// "Connecting...", "Changing Directory...", "Transmitting File...".
const char* ftpStageText(FtpStage stage);
// "Uploaded successfully...", "Failed to connect...", ...
const char* ftpOutcomeText(FtpOutcome outcome);
// The error box a failed connection shows; empty for every other outcome.
std::optional<std::string> ftpConnectErrorText(const FtpResult& result);

// An upload's end, and whether the password the server took could not be kept: no secret
// store answered.
struct FtpUploadResult : FtpResult {
    bool passwordForgotten = false;
};

// What the user is told, once, when the password was not kept.
inline constexpr std::string_view kPasswordForgotten = "The password is not remembered: no secret store answered.";

// Uploads `localPath` (the item's work file, work_file.h) under its file name with fields
// that passed ftpFieldsRefusal. Afterwards ftp.ini holds the fields unless the folder change
// failed, and the store keeps the password once the server accepted it.
FtpUploadResult uploadFile(FtpClient& client, SecretStore& secrets, const ProgramFolders& folders, const FtpFields& fields,
                     const std::string& localPath, const FtpCallbacks& callbacks);

}  // namespace arkelon
