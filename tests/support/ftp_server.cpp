/*
 * Starts and stops servers for FTP tests. FtpServer checks that pyftpdlib can be imported, then
 * forks python3 running ftp_server.py with its stdout on a pipe. It reads "PORT n" from that pipe
 * to learn the address. SilentServer and closedPort both use boundSocket, which binds loopback on
 * port 0 so the system picks a free port.
 */
#include "support/ftp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace arkelon::test {

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// A socket bound to 127.0.0.1 on a port the system picks; its port through `port`.
int boundSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed sin_port asks for any free port; getsockname then reads back the one assigned.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

FtpServer::FtpServer(const std::string& root, const std::string& logFile) {
    if (::system((std::string(kPython) + " -c 'import pyftpdlib' 2>/dev/null").c_str()) != 0) {
        missing_ = "python3-pyftpdlib is not installed for /usr/bin/python3";
        return;
    }
    int out[2];
    // O_CLOEXEC keeps the pipe out of other programs. dup2 gives the child a stdout without that
    // flag, so the script still inherits its write end.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        missing_ = "no pipe";
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const std::string script = std::string(ARKELON_TEST_SUPPORT) + "/ftp_server.py";
        ::execl(kPython, kPython, script.c_str(), root.c_str(), logFile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    FILE* reader = ::fdopen(out[0], "r");
    // fscanf waits until the script prints its port. Because the parent closed its write end, a
    // child that dies first gives end of file rather than a hang.
    if (!reader || std::fscanf(reader, "PORT %d", &port_) != 1) missing_ = "the FTP server did not start";
    if (reader) std::fclose(reader);
}

FtpServer::~FtpServer() {
    // -1 covers a server that never forked; 0 cannot occur in the parent.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

SilentServer::SilentServer() {
    fd_ = boundSocket(port_);
    // Listening lets connections complete in the kernel's queue. Since accept is never called, no
    // greeting is ever sent.
    if (fd_ >= 0) ::listen(fd_, 8);
}

SilentServer::~SilentServer() {
    if (fd_ >= 0) ::close(fd_);
}

int closedPort() {
    int port = 0;
    // The port is bound and then released without listen, so nothing answers connections to it
    // afterwards.
    const int fd = boundSocket(port);
    if (fd >= 0) ::close(fd);
    return port;
}

std::string madeFolder(const std::string& folder) {
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace arkelon::test
