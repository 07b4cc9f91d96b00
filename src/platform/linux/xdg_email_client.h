#pragma once
// Mail through xdg-email: run with its arguments as they are (no shell), in a UTF-8 locale so
// that a non-ASCII file name reaches the mail program whole. xdg-email waits for the mail
// program; after `deadline` a compose window still open counts as done and the process is
// left to end by itself, never killed.
#include <chrono>
#include <string>

#include "core/ports/mail_client.h"

namespace arkelon {

class XdgEmailClient final : public MailClient {
public:
    explicit XdgEmailClient(std::chrono::milliseconds deadline = std::chrono::seconds(5)) : deadline_(deadline) {}
    // Exit 0, or still running at the deadline: done. Any other end (3: no mail program): failed.
    MailResult compose(const std::string& attachment) override;

private:
    std::chrono::milliseconds deadline_;
};

// A copy of `path` that outlives the Temp folder, which is emptied when the window closes
// while the mail is still being written: $XDG_CACHE_HOME/arkelon/mail/<unique>/<file name>.
// Empty when it could not be made. Older copies are pruned first.
std::string keepForMail(const std::string& path);

// The mail program reads an attachment after xdg-email returned, at a time nobody is told of:
// a copy is removed only once it is older than `age`, at the next send or start.
void pruneMailCopies(std::chrono::seconds age = std::chrono::hours(24));

}  // namespace arkelon
