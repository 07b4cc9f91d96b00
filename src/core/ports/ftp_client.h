#pragma once
// Uploading one file to an FTP server: connect and log in, change to a folder, store the file.
#include <functional>
#include <string>

namespace arkelon {

struct FtpRequest {
    // "host", "host:port" or "[v6 address]:port".
    std::string server;
    std::string user;
    std::string password;
    // Empty: the folder the server starts in; a leading "/" names it from the server's root.
    std::string folder;
    std::string localPath;
    // The name the file gets on the server.
    std::string remoteName;
};

// What the upload is doing now, for the status line.
enum class FtpStage { Connecting, ChangingFolder, Transmitting };

enum class FtpOutcome { Uploaded, ConnectFailed, FolderFailed, UploadFailed, Cancelled };

struct FtpResult {
    FtpOutcome outcome = FtpOutcome::ConnectFailed;
    // The server accepted the user and password, whatever came after.
    bool loggedIn = false;
    // The client's words for a failure.
    std::string errorText;
};

struct FtpCallbacks {
    // Polled while the upload runs; true stops it.
    std::function<bool()> cancelled;
    std::function<void(FtpStage)> stage;
};

class FtpClient {
public:
    virtual ~FtpClient() = default;
    // Blocks until the upload ends, fails, times out or is cancelled; the callbacks are called
    // on the calling thread.
    virtual FtpResult upload(const FtpRequest& request, const FtpCallbacks& callbacks) = 0;
};

}  // namespace arkelon
