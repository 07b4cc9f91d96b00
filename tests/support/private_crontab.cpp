/*
 * Runs the real crontab and cron inside private mount namespaces, bound over a spool in the test's
 * folder. The constructor checks for root, the cron package and its crontab group. It prepares the
 * spool with the owner and mode crontab expects, writes a wrapper script, and probes it with -l.
 * Only when that probe prints "no crontab for" does it leave unusable_ empty. table and setTable
 * go through the wrapper; startDaemon runs cron with the same spool bound in.
 */
#include "support/private_crontab.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "support/program_run.h"

namespace arkelon::test {

namespace {

constexpr const char* kSystemSpool = "/var/spool/cron/crontabs";
constexpr const char* kFaketime = "/usr/bin/faketime";
// Worked example: at second 20 the clock is shifted by "+36" to reach 56. At second 58 the result
// -2 already carries its sign, so no "+" is added.
constexpr long kSecondBeforeTurn = 56;

std::string crontabOnPath() {
    // Only the first line of the output is kept, which is the path of the crontab program found on
    // PATH.
    const ProgramRun found = runProgram("/bin/sh", {"-c", "command -v crontab"}, "/");
    return found.status == 0 ? found.out.substr(0, found.out.find('\n')) : std::string();
}

// Cron fires its lines as a minute turns. Its clock, and only its own (a job's environment is
// the table's), is set to a few seconds before the next turn, so a test waits seconds, not up to
// a minute. Without libfaketime it keeps the real clock.
std::string clockNearAMinutesTurn() {
    if (!std::filesystem::exists(kFaketime)) return "";
    const long second = static_cast<long>(std::time(nullptr) % 60);
    return std::string(kFaketime) + " -f " + (second <= kSecondBeforeTurn ? "+" : "") +
           std::to_string(kSecondBeforeTurn - second) + " ";
}

}  // namespace

// The spool and the wrapper are both files directly inside dir.
PrivateCrontab::PrivateCrontab(const TempDir& dir) : spool_(dir.file("spool")), wrapper_(dir.file("crontab")) {
    if (::geteuid() != 0) {
        unusable_ = "a private crontab spool needs root (mount namespaces)";
        return;
    }
    const group* crontabGroup = ::getgrnam("crontab");
    if (crontabOnPath().empty() || !crontabGroup || !std::filesystem::is_directory(kSystemSpool)) {
        unusable_ = "the cron package is not installed";
        return;
    }
    std::filesystem::create_directories(spool_);
    // 01730 is the sticky bit, full rights for root, and write and search rights for the crontab
    // group.
    if (::chown(spool_.c_str(), 0, crontabGroup->gr_gid) != 0 || ::chmod(spool_.c_str(), 01730) != 0) {
        unusable_ = "the private spool cannot be given crontab's owner and mode";
        return;
    }
    // Under sh -c, the spool becomes $0 and the caller's arguments become "$@". The bind mount
    // exists only in the new namespace, so the crontab run there sees the private spool.
    dir.write("crontab", "#!/bin/sh\nexec unshare -m sh -c 'mount --bind \"$0\" " + std::string(kSystemSpool) +
                             " && exec crontab \"$@\"' '" + spool_ + "' \"$@\"\n");
    ::chmod(wrapper_.c_str(), 0755);
    // A fresh spool has no table, so crontab -l must report that. Any other output means the bind
    // mount did not take effect.
    const ProgramRun probe = runProgram(wrapper_, {"-l"}, "/");
    if (probe.err.find("no crontab for") == std::string::npos)
        unusable_ = "no private mount namespace here: " + probe.err;
}

std::string PrivateCrontab::table() const { return runProgram(wrapper_, {"-l"}, "/").out; }

bool PrivateCrontab::setTable(const std::string& text) const {
    // The table is written to a file beside the spool, which crontab is then given as its input
    // file.
    const std::string input = spool_ + ".input";
    {
        std::FILE* file = std::fopen(input.c_str(), "w");
        if (!file) return false;
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    return runProgram(wrapper_, {input}, "/").status == 0;
}

pid_t PrivateCrontab::startDaemon(const TempDir& dir) const {
    std::filesystem::create_directories(dir.file("cron.d"));
    std::filesystem::create_directories(dir.file("run"));
    dir.write("system-crontab", "");
    // /etc/crontab and /etc/cron.d are replaced by empty test copies, and /run by a test folder,
    // so the daemon runs no system jobs and writes its runtime files under dir.
    return startProgram("/usr/bin/unshare",
                        {"-m", "sh", "-c",
                         "mount --bind \"$0\" " + std::string(kSystemSpool) +
                             " && mount --bind \"$1\" /etc/crontab && mount --bind \"$2\" /etc/cron.d"
                             " && mount --bind \"$3\" /run && exec " + clockNearAMinutesTurn() + "cron -f",
                         spool_, dir.file("system-crontab"), dir.file("cron.d"), dir.file("run")},
                        "/");
}

}  // namespace arkelon::test
