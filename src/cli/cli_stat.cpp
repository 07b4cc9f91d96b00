/*
 * Runs stat: it opens the vault, prints each statistics line, and says the vault holds no items
 * when there are none.
 */
#include <cstdio>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/store/vault_queries.h"

namespace arkelon::cli {

int runStat(CliContext& context) {
    if (!context.openVault()) return kExitItemsFailed;
    const auto lines = vaultStatistics(context.db());
    // Checked after the query, so a vault found held while reading gives the in-use result even if
    // lines came back.
    if (context.vaultHeldElsewhere()) return context.vaultInUse();
    if (!lines) {
        tell("The vault holds no items.");
        return kExitOk;
    }
    for (const std::string& line : *lines) std::puts(line.c_str());
    return kExitOk;
}

}  // namespace arkelon::cli
