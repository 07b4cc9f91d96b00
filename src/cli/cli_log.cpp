/*
 * Prints each change-log entry of the vault on its own line, as date, computer, user and action
 * separated by tabs.
 */
#include <cstdio>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/store/change_log.h"

namespace arkelon::cli {

int runLog(CliContext& context) {
    if (!context.openVault()) return kExitItemsFailed;
    for (const LogEntry& entry : readChangeLog(context.db()))
        std::printf("%s\t%s\t%s\t%s\n", entry.date.c_str(), entry.computer.c_str(), entry.user.c_str(),
                    entry.action.c_str());
    return kExitOk;
}

}  // namespace arkelon::cli
