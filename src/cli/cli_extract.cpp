/*
 * Writes one stored revision of an item to a file in the --to folder. The revision is --revision
 * when given, otherwise the latest one. A missing folder is a usage error. An unknown name, a
 * missing revision, or an existing target without --force fails the run. On success, the target's
 * path is the only line on standard output.
 */
#include <filesystem>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/item_names.h"
#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/ops/item_write.h"
#include "core/ops/sync_store.h"
#include "core/pack/packing.h"
#include "core/store/item_key.h"
#include "core/store/revisions.h"

namespace fs = std::filesystem;

namespace arkelon::cli {

namespace {

bool isFolder(const std::string& path) {
    std::error_code error;
    // The error_code overload makes an unreadable or missing path give false rather than throw.
    return fs::is_directory(path, error);
}

}  // namespace

int runExtract(CliContext& context) {
    const CliOptions& options = context.options();
    if (!isFolder(options.to)) {
        tell("--to: " + options.to + " is not a folder.");
        return kExitUsage;
    }
    if (!context.openVault()) return kExitItemsFailed;
    sqlite3* db = context.db();
    // The item is named by operands[1]; no resolved name ends the run.
    const auto name = resolveItemName(db, options.operands[1]);
    if (!name) return kExitItemsFailed;
    const ItemKey key{*name, options.revision ? *options.revision : latestRevision(db, *name)};
    // Checked for the latest revision too, not only for one given by --revision.
    if (!storedRevision(db, key.name, key.revision)) {
        tell(shortName(key.name) + " has no revision " + std::to_string(key.revision) + ".");
        return kExitItemsFailed;
    }
    // The file keeps the item's short name inside the --to folder, which gets a trailing separator
    // first.
    const std::string target = withTrailingSeparator(options.to) + shortName(key.name);
    if (pathExists(target) && !options.force) {
        tell(target + " exists; add --force to replace it.");
        return kExitItemsFailed;
    }
    if (const ItemWrite written = writeItemToFile(db, key, target, context.progress()); !written) {
        tell("Unable to extract: " + shortName(key.name) + ". " + written.reason);
        return kExitItemsFailed;
    }
    // Printed only after a successful write, so scripts can read the path.
    std::puts(target.c_str());
    return kExitOk;
}

}  // namespace arkelon::cli
