#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/item_names.h"
#include "core/common/file_bytes.h"
#include "core/common/reason.h"
#include "core/ops/item_write.h"
#include "core/ops/sync_store.h"
#include "core/pack/checksum.h"
#include "core/pack/packing.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"
#include "core/store/revisions.h"

namespace arkelon::cli {

namespace {

enum class RestoreResult { Restored, UpToDate, Skipped, Failed };

RestoreResult restoreOne(CliContext& context, const std::string& name) {
    sqlite3* db = context.db();
    Prompts& prompts = context.prompts();
    if (!hasSourceFile(db, name)) {
        if (context.vaultHeldElsewhere()) return RestoreResult::Failed;
        showInformation(prompts, shortName(name) + " was captured into the vault and has no source path to go back to.");
        return RestoreResult::Skipped;
    }
    // Names from vaults made on Windows ("C:\...") name no place here.
    if (name.empty() || name.front() != '/') {
        showError(prompts, "Unable to restore: " + name + " (not a path on this system).");
        return RestoreResult::Failed;
    }
    const ItemKey key{name, latestRevision(db, name)};
    if (pathExists(name)) {
        const auto stored = storedRevision(db, name, key.revision);
        const FileCrc disk = fileChecksum(name);
        // No use asking for --force: it is never replaced.
        if (disk.error == kNotRegularFile) {
            showError(prompts, "Unable to restore: " + name + ". " + systemErrorText(disk.error));
            return RestoreResult::Failed;
        }
        if (stored && stored->checksum != "0" && checksumText(disk) == stored->checksum) return RestoreResult::UpToDate;
        if (!context.options().force) {
            showError(prompts, name + " exists and differs from the vault; add --force to replace it.");
            return RestoreResult::Failed;
        }
    }
    if (const ItemWrite written = writeItemToFile(db, key, name, context.progress(), MissingFolders::Create);
        !written) {
        showError(prompts, "Unable to restore: " + name + ". " + written.reason);
        return RestoreResult::Failed;
    }
    return RestoreResult::Restored;
}

}  // namespace

int runRestore(CliContext& context) {
    if (!context.openVault()) return kExitItemsFailed;
    sqlite3* db = context.db();
    const CliOptions& options = context.options();
    int failures = 0;
    std::vector<std::string> names;
    if (options.operands.size() == 1) names = storedNames(db);
    for (size_t i = 1; i < options.operands.size(); ++i) {
        if (const auto name = resolveItemName(db, options.operands[i]))
            names.push_back(*name);
        else
            ++failures;
    }
    TerminalProgress& progress = context.progress();
    progress.setRange(0, static_cast<int>(names.size()));
    progress.showBar(true);
    int restored = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        progress.setStatus(shortName(names[i]));
        progress.setPosition(static_cast<int>(i));
        progress.repaint();
        if (context.vaultHeldElsewhere()) break;
        switch (restoreOne(context, names[i])) {
        case RestoreResult::Restored: ++restored; break;
        case RestoreResult::Failed: ++failures; break;
        case RestoreResult::UpToDate:
        case RestoreResult::Skipped: break;
        }
    }
    progress.showBar(false);
    if (restored > 0) context.changeLog().write(context.vault(), "Restored");
    tell("Restored " + std::to_string(restored) + ", failed " + std::to_string(failures) + ".");
    return failures > 0 ? kExitItemsFailed : kExitOk;
}

}  // namespace arkelon::cli
