/*
 * Runs the checks add and load need before storing, in a fixed order: the description text is
 * vetted first, then the vault is opened, then the category is looked up among the vault's stored
 * categories, which needs the open vault.
 */
#include "cli/store_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/cli_prompts.h"
#include "core/ops/text_entry.h"
#include "core/store/category_store.h"

namespace arkelon::cli {

std::optional<int> openForStoring(CliContext& context) {
    const CliOptions& options = context.options();
    // The literal "none" skips the description check altogether.
    if (options.description != "none") {
        if (const auto refusal = textEntryRefusal(TextEntryMode::Description, options.description)) {
            tell("--description: " + tidyMessage(*refusal));
            return kExitUsage;
        }
    }
    if (!context.openVault()) return kExitItemsFailed;
    // A category of "none" needs no lookup; any other value must equal a stored category exactly.
    if (options.category == "none") return std::nullopt;
    const std::vector<std::string> stored = readCategories(context.db());
    if (std::find(stored.begin(), stored.end(), options.category) != stored.end()) return std::nullopt;
    tell("--category: " + options.category + " is not one of the vault's categories.");
    return kExitUsage;
}

}  // namespace arkelon::cli
