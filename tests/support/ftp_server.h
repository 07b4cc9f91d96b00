#pragma once
// A real FTP server for a test (pyftpdlib on 127.0.0.1, a free port, a root folder of the
// test's own), and a server that takes connections but never says a word.
#include <sys/types.h>

#include <string>

namespace arkelon::test {

inline constexpr const char* kFtpPassword = "s3cret";

class FtpServer {
public:
    // Users "vault" (may write), "reader" (read only), "full" (every write fails, disk full).
    FtpServer(const std::string& root, const std::string& logFile);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Why the server could not start: the machine lacks it. Empty once it listens.
    const std::string& missing() const { return missing_; }
    // "127.0.0.1:port"
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string missing_;
};

// Listens on a free port and never accepts: connections open and no greeting ever comes.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

// Creates the folder (and its parents) for a server's root; the folder.
std::string madeFolder(const std::string& folder);

}  // namespace arkelon::test
