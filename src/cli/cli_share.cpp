/*
 * Runs the share command. It copies every revision of the named items from the open vault into a
 * new plain or secure vault, or the newest revision of one item into a zip archive. namedRevisions
 * resolves the NAME operands to item keys. mayWrite refuses an unsuitable destination before any
 * key is read. shareToVault or shareToZip then does the writing. A key read for --encrypt is
 * checked against the password entry rules and wiped afterwards. Only a share that logged no
 * problems is recorded in the vault's change log.
 */
#include <algorithm>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/vault_key.h"
#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/crypto/blowfish.h"
#include "core/ops/share_run.h"
#include "core/ops/text_entry.h"
#include "core/pack/packing.h"
#include "core/ports/reason_text.h"
#include "core/settings/program_folders.h"
#include "core/store/vault_queries.h"

namespace arkelon::cli {

namespace {

// Every revision of the items each NAME names by stored name or file name; a NAME that names
// nothing is told.
std::vector<ItemKey> namedRevisions(CliContext& context, const std::vector<std::string>& names, int& failures) {
    // Each NAME is matched against the full stored name and the file name. A key matched by two
    // NAMEs is kept once, in the order first found, and each NAME that matches nothing adds one to
    // failures.
    const std::vector<ItemKey> all = listItemKeys(context.vault().connection);
    std::vector<ItemKey> chosen;
    for (const std::string& name : names) {
        size_t found = 0;
        for (const ItemKey& key : all) {
            if (key.name != name && shortName(key.name) != name) continue;
            if (std::find(chosen.begin(), chosen.end(), key) == chosen.end()) chosen.push_back(key);
            ++found;
        }
        if (found > 0) continue;
        tell(name + " is not in the vault.");
        ++failures;
    }
    return chosen;
}

// The file a share writes is replaced only with --force, and the vault itself never.
bool mayWrite(CliContext& context, const std::string& destination, const std::string& written, bool encrypt) {
    // written can differ from destination: with --encrypt the file written is destination plus
    // "s". The destination refusal is checked before the existence test.
    if (auto refusal = shareDestinationRefusal(context.vaultPath(), destination, encrypt)) {
        tell(tidyMessage(*refusal));
        return false;
    }
    if (!pathExists(written) || context.options().force) return true;
    tell(written + " exists; add --force to replace it.");
    return false;
}

// All keys must share one stored name. For example, a NAME matching both "a/x.txt" and "b/x.txt"
// by file name is refused here. max_element keeps the first of equal revisions.
int shareAsZip(CliContext& context, const std::string& destination, const std::vector<ItemKey>& keys) {
    // The newest revision of the one item named.
    if (keys.empty() || std::any_of(keys.begin(), keys.end(), [&](const ItemKey& k) { return k.name != keys[0].name; })) {
        tell("--zip shares exactly one item.");
        return kExitUsage;
    }
    const ItemKey newest = *std::max_element(keys.begin(), keys.end(),
                                             [](const ItemKey& a, const ItemKey& b) { return a.revision < b.revision; });
    if (!mayWrite(context, destination, destination, false)) return kExitItemsFailed;
    const std::string* scratch = context.scratch();
    if (!scratch) return kExitItemsFailed;
    if (auto failed = shareToZip(context.db(), context.vaultPath(), destination, newest, *scratch, context.progress())) {
        tell(tidyMessage(*failed));
        return kExitItemsFailed;
    }
    tell("Shared " + shortName(newest.name) + " as " + destination + ".");
    return kExitOk;
}

}  // namespace

int runShare(CliContext& context) {
    const CliOptions& options = context.options();
    // The command table requires at least three operands for share, so operands[1] (DEST) exists.
    const std::string& destination = options.operands[1];
    if (options.encrypt && options.zip) {
        tell("--encrypt and --zip can not be used together.");
        return kExitUsage;
    }
    if (!options.zip && !endsWithNoCase(destination, ".ddb")) {
        tell("DEST must end in .ddb.");
        return kExitUsage;
    }
    if (!context.openVault()) return kExitItemsFailed;
    int failures = 0;
    // Operands from the third on are the NAMEs.
    const std::vector<std::string> names(options.operands.begin() + 2, options.operands.end());
    const std::vector<ItemKey> keys = namedRevisions(context, names, failures);
    // An unknown NAME stops the run before anything is written.
    if (failures > 0) return kExitItemsFailed;
    if (options.zip) return shareAsZip(context, destination, keys);
    // Refused before any key is asked for.
    if (!mayWrite(context, destination, options.encrypt ? destination + "s" : destination, options.encrypt))
        return kExitItemsFailed;
    std::optional<std::string> key;
    if (options.encrypt) {
        // The key is asked for against the secure file's name, DEST plus "s".
        key = readVaultKey(options.shareKeyFile, destination + "s", true);
        if (!key) return kExitItemsFailed;
        if (const auto refusal = textEntryRefusal(TextEntryMode::Password, *key)) {
            wipeSecret(*key);
            tell("The key is refused: " + tidyMessage(*refusal));
            return kExitItemsFailed;
        }
    }
    const ShareResult shared =
        shareToVault(context.db(), context.vaultPath(), destination, keys, key, options.force, context.progress(), {});
    // Wiped whether or not the share started.
    if (key) wipeSecret(*key);
    if (!shared.started) {
        showOutcome(context.prompts(), shared.started);
        return kExitItemsFailed;
    }
    for (const std::string& line : shared.log) tell(line);
    // Any log line means some revision was not shared, so the exit is 1 and the change log is left
    // untouched.
    if (!shared.log.empty()) return kExitItemsFailed;
    context.changeLog().write(context.vault(), "Shared vault: " + std::string(fileNamePart(shared.sharedPath)));
    tell("Shared " + std::to_string(keys.size()) + " revisions into " + shared.sharedPath + ".");
    return kExitOk;
}

}  // namespace arkelon::cli
