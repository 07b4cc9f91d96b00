/*
 * Uploads one local file to an FTP server in a single libcurl easy transfer. upload opens the
 * file, builds the URL and options, and runs curl_easy_perform; libcurl's verbose debug stream
 * goes to onDebug, which records the last command sent and whether a 230 reply arrived, and
 * reports stages to the caller. onProgress asks the caller's cancel callback on each progress
 * call. After the transfer, what the Session recorded decides which outcome a failure gets.
 */
#include "platform/linux/curl_ftp_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace arkelon {

namespace {

// What the control connection showed so far, read from libcurl's debug stream.
struct Session {
    // Points at upload's callbacks; valid only while curl_easy_perform runs.
    const FtpCallbacks* callbacks = nullptr;
    std::string lastCommand;
    // Set by a 230 reply, FTP's "logged in" answer.
    bool loggedIn = false;
};

std::string_view firstWord(const char* data, size_t size) {
    std::string_view text(data, size);
    // "CWD pub\r\n" gives "CWD".
    return text.substr(0, text.find_first_of(" \r\n"));
}

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto& session = *static_cast<Session*>(user);
    // For FTP, HEADER_OUT carries each command on the control connection and HEADER_IN each server
    // reply.
    if (type == CURLINFO_HEADER_OUT) {
        session.lastCommand = std::string(firstWord(data, size));
        const FtpCallbacks& callbacks = *session.callbacks;
        if (!callbacks.stage) return 0;
        if (session.lastCommand == "CWD") callbacks.stage(FtpStage::ChangingFolder);
        if (session.lastCommand == "STOR") callbacks.stage(FtpStage::Transmitting);
    } else if (type == CURLINFO_HEADER_IN && firstWord(data, size) == "230") {
        session.loggedIn = true;
    }
    return 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& session = *static_cast<Session*>(user);
    // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which upload reports as
    // Cancelled.
    return session.callbacks->cancelled && session.callbacks->cancelled() ? 1 : 0;
}

std::string escaped(CURL* curl, std::string_view text) {
    char* piece = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    // A failed escape yields an empty piece.
    std::string out = piece ? piece : "";
    curl_free(piece);
    return out;
}

// ftp://server/<folder, segment by segment>/<name>;type=i; a folder from the root starts %2F.
std::string uploadUrl(CURL* curl, const FtpRequest& request) {
    std::string url = "ftp://" + request.server + "/";
    std::string_view folder = request.folder;
    if (!folder.empty() && folder.front() == '/') {
        url += "%2F";
        folder.remove_prefix(1);
    }
    while (!folder.empty()) {
        const size_t slash = folder.find('/');
        url += escaped(curl, folder.substr(0, slash)) + "/";
        folder = slash == std::string_view::npos ? std::string_view() : folder.substr(slash + 1);
    }
    return url + escaped(curl, request.remoteName) + ";type=i";
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

CurlFtpClient::CurlFtpClient(FtpDeadlines deadlines) : deadlines_(deadlines) {
    // Runs on every construction, not once per process.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

FtpResult CurlFtpClient::upload(const FtpRequest& request, const FtpCallbacks& callbacks) {
    FtpResult result;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(request.localPath.c_str(), "rb"));
    struct stat info {};
    // fstat supplies the size that libcurl announces for the upload.
    if (!file || ::fstat(fileno(file.get()), &info) != 0) {
        result.outcome = FtpOutcome::UploadFailed;
        result.errorText = "Unable to read " + request.localPath;
        return result;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        // outcome keeps FtpResult's default here.
        result.errorText = curl_easy_strerror(CURLE_FAILED_INIT);
        return result;
    }
    CURL* handle = curl.get();
    Session session;
    session.callbacks = &callbacks;
    // libcurl writes its message here during perform, so it lives until after the result is built.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string url = uploadUrl(handle, request);

    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Only ftp is allowed for this URL.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(handle, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, request.password.c_str());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READDATA, file.get());
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
    curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // Missing folders are not created, so a wrong folder fails at CWD and becomes FolderFailed.
    curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    // Timeouts then work without signals, which matters when other threads run.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(deadlines_.connect.count()));
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(deadlines_.reply.count()));
    // Together with LOW_SPEED_TIME: abort when under one byte a second for deadlines_.stalled
    // seconds.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(deadlines_.stalled.count()));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    // The debug callback receives the stream only in verbose mode.
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &session);
    // The progress callback, and so cancelling, runs only with progress on.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &session);

    const CURLcode code = curl_easy_perform(handle);
    result.loggedIn = session.loggedIn;
    if (code == CURLE_OK) {
        result.outcome = FtpOutcome::Uploaded;
        return result;
    }
    result.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    // Order matters: cancel first, then no login means the connection or login failed, then a
    // denial during CWD is the folder.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        result.outcome = FtpOutcome::Cancelled;
    else if (!session.loggedIn)
        result.outcome = FtpOutcome::ConnectFailed;
    else if (code == CURLE_REMOTE_ACCESS_DENIED && session.lastCommand == "CWD")
        result.outcome = FtpOutcome::FolderFailed;
    else
        result.outcome = FtpOutcome::UploadFailed;
    return result;
}

}  // namespace arkelon
