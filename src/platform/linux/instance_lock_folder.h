#pragma once
// Where the single-instance lock lives: one place per user whatever the environment, so that
// the window, runs started by cron and shortcut launches always meet the same lock. Desktop
// sessions set XDG_RUNTIME_DIR and cron does not, so that variable is never consulted.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace arkelon {

// Puts the lock in a folder of the caller's choosing (tests, several installations side by side).
inline constexpr const char* kLockFolderVariable = "ARKELON_LOCK_DIR";

struct LockFolder {
    std::string path;     // with a trailing separator; empty when refused
    std::string problem;  // why no folder could be used
};

// `chosen` when not empty. Else the user's runtime folder `runtimeRoot` + uid when it is a
// real folder of the user's that nobody else may write. Else `tmpRoot` + "arkelon-" + uid,
// made 0700 when missing and refused unless it is such a folder too: another user could
// otherwise plant a link or hold the lock for us.
LockFolder chooseLockFolder(std::string_view chosen, uid_t uid, const std::string& runtimeRoot,
                            const std::string& tmpRoot);

// The folder of this process's user: $ARKELON_LOCK_DIR, /run/user/UID or /tmp/arkelon-UID.
LockFolder instanceLockFolder();

}  // namespace arkelon
