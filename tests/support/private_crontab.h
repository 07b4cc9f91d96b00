#pragma once
// The real crontab program over a spool of the test's own: a private mount puts the spool over
// the system's for the one crontab run, so nobody's real crontab is ever read or written.
#include <sys/types.h>

#include <string>

#include "support/temp_dir.h"

namespace arkelon::test {

class PrivateCrontab {
public:
    // Makes the spool and the wrapper below `dir`.
    explicit PrivateCrontab(const TempDir& dir);

    // Empty when the private crontab works here; otherwise why the test is skipped.
    const std::string& unusableBecause() const { return unusable_; }
    // A program that takes crontab's arguments.
    const std::string& command() const { return wrapper_; }
    // The table as `crontab -l` prints it; empty when there is none.
    std::string table() const;
    // Replaces the table.
    bool setTable(const std::string& text) const;
    // A cron daemon in the foreground that sees only this spool (and no system tables), with
    // its clock a few seconds before a minute's turn; its pid, to be ended by the test.
    pid_t startDaemon(const TempDir& dir) const;

private:
    std::string spool_;
    std::string wrapper_;
    std::string unusable_;
};

}  // namespace arkelon::test
