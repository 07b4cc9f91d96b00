#pragma once
// FTP uploads through libcurl: passive mode, one CWD for the whole folder, binary transfer,
// and deadlines for connecting, for each server reply and for a stalled transfer.
#include <chrono>

#include "core/ports/ftp_client.h"

namespace arkelon {

struct FtpDeadlines {
    std::chrono::seconds connect{30};
    // A server that stops answering a command.
    std::chrono::seconds reply{60};
    // A transfer that moves less than one byte a second for this long.
    std::chrono::seconds stalled{60};
};

class CurlFtpClient : public FtpClient {
public:
    explicit CurlFtpClient(FtpDeadlines deadlines = {});
    FtpResult upload(const FtpRequest& request, const FtpCallbacks& callbacks) override;

private:
    FtpDeadlines deadlines_;
};

}  // namespace arkelon
