/*
 * Restores vault items to their source paths: the items named by operands, or every stored item
 * when only the vault is given. RestoreRun works on the names with the chosen number of workers
 * while runRestore polls it for the progress bar. Afterwards each result is told in name order and
 * failures are counted, unresolved operands included.
 */
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/item_names.h"
#include "core/common/reason.h"
#include "core/ops/restore_run.h"
#include "core/pack/packing.h"
#include "core/store/item_queries.h"

namespace arkelon::cli {

namespace {

// Tells what happened to one item; true when it counts as a failure.
bool told(CliContext& context, const std::string& name, const std::optional<RestoreResult>& result) {
    Prompts& prompts = context.prompts();
    // An item with no result counts as a failure without any message.
    if (!result) return true;
    switch (result->status) {
    case RestoreStatus::Restored:
    case RestoreStatus::UpToDate: return false;
    case RestoreStatus::NoSourceFile:
        // Captured items are reported for information but don't count as failures.
        showInformation(prompts, shortName(name) + " was captured into the vault and has no source path to go back to.");
        return false;
    case RestoreStatus::NotAPath: showError(prompts, "Unable to restore: " + name + " (not a path on this system)."); break;
    case RestoreStatus::Differs:
        showError(prompts, name + " exists and differs from the vault; add --force to replace it.");
        break;
    case RestoreStatus::Failed: showError(prompts, "Unable to restore: " + name + ". " + result->reason); break;
    }
    return true;
}

}  // namespace

int runRestore(CliContext& context) {
    if (!context.openVault()) return kExitItemsFailed;
    sqlite3* db = context.db();
    const CliOptions& options = context.options();
    int failures = 0;
    std::vector<std::string> names;
    // With only the vault as operand, every stored name is restored.
    if (options.operands.size() == 1) names = storedNames(db);
    for (size_t i = 1; i < options.operands.size(); ++i) {
        // An operand that doesn't resolve to a stored name counts as a failure and is not
        // restored.
        if (const auto name = resolveItemName(db, options.operands[i]))
            names.push_back(*name);
        else
            ++failures;
    }
    TerminalProgress& progress = context.progress();
    progress.setRange(0, static_cast<int>(names.size()));
    progress.showBar(true);
    RestoreSettings settings{context.vaultPath(), options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()))};
    settings.skipUpToDate = true;
    settings.replaceDiffering = options.force;
    RestoreRun run(settings, names);
    // wait returns false while work remains, so the bar moves at least every 100 ms.
    while (!run.wait(std::chrono::milliseconds(100))) {
        progress.setPosition(static_cast<int>(run.finished()));
        progress.repaint();
    }
    int restored = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // results() lines up with names by index. For example, with results Restored, UpToDate and
        // Differs plus one unknown operand, restored is 1 and failures is 2.
        const auto& result = run.results()[i];
        if (result && result->status == RestoreStatus::Restored) ++restored;
        if (told(context, names[i], result)) ++failures;
    }
    progress.showBar(false);
    // The change log is written only when at least one item was actually restored.
    if (restored > 0) context.changeLog().write(context.vault(), "Restored");
    tell("Restored " + std::to_string(restored) + ", failed " + std::to_string(failures) + ".");
    return failures > 0 ? kExitItemsFailed : kExitOk;
}

}  // namespace arkelon::cli
