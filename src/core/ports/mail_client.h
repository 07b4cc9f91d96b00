#pragma once
// The user's mail program: a compose window with one file attached, no subject, no recipients.
#include <string>

namespace arkelon {

enum class MailResult { Done, Failed };

class MailClient {
public:
    virtual ~MailClient() = default;
    // `attachment` is a full path that stays in place while the mail is written.
    virtual MailResult compose(const std::string& attachment) = 0;
};

}  // namespace arkelon
