/*
 * Creates a new plain vault from the template, refusing names that do not end in .ddb and paths
 * that already exist.
 */
#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/ports/reason_text.h"
#include "core/store/open_vault.h"

namespace arkelon::cli {

int runCreate(CliContext& context) {
    const std::string& path = context.vaultPath();
    if (!endsWithNoCase(path, ".ddb")) {
        tell("A new vault's name ends in .ddb; encrypt it afterwards to make it secure.");
        return kExitUsage;
    }
    if (pathExists(path)) {
        tell(path + " already exists.");
        return kExitItemsFailed;
    }
    const Outcome created = createVaultFromTemplate(path);
    showOutcome(context.prompts(), created);
    // The outcome is shown either way; only a created vault exits with success.
    return created ? kExitOk : kExitItemsFailed;
}

}  // namespace arkelon::cli
