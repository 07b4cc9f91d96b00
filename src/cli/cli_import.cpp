/*
 * Imports items into the open vault from another vault, plain or secure, or from a zip or rar
 * archive. runImport checks that the source can be read, opens the target vault, and hands over to
 * importFromVault or importFromArchive by source kind. Both list the source's rows, and chosenKeys
 * keeps those the NAME operands pick. The import result's log lines are told, and the change log
 * is written. A NAME that matched nothing, or any logged line, fails the run.
 */
#include <algorithm>
#include <cerrno>
#include <thread>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/vault_key.h"
#include "core/common/path_rules.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/vault_encryption.h"
#include "core/ops/import_run.h"
#include "core/ports/reason_text.h"
#include "core/settings/program_folders.h"
#include "core/store/connection.h"
#include "core/store/item_copy.h"
#include "core/store/open_vault.h"

namespace arkelon::cli {

namespace {

// Sort order for listing a source vault's rows.
constexpr std::string_view kDefaultOrder = "name, revision DESC";

// The rows the NAMEs choose (all rows without NAMEs): a name is the stored name or the
// file name. A NAME that matches nothing is told.
std::vector<std::string> chosenKeys(const std::vector<ImportListRow>& rows, const std::vector<std::string>& names,
                                    int& failures) {
    std::vector<std::string> keys;
    std::vector<bool> used(names.size(), false);
    for (const ImportListRow& row : rows) {
        // The stored name is everything before the last '|': "docs/a.txt|3" gives "docs/a.txt". A
        // key without '|' is used whole, since rfind returns npos.
        const std::string stored = row.key.substr(0, row.key.rfind('|'));
        bool chosen = names.empty();
        // A name picks every row it matches, such as all revisions of one item or one file name
        // kept under several stored names, and a row picked by several names is still added once.
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] != stored && names[i] != row.fileName) continue;
            chosen = true;
            used[i] = true;
        }
        if (chosen) keys.push_back(row.key);
    }
    // Each NAME that matched no row is told and counted once.
    for (size_t i = 0; i < names.size(); ++i) {
        if (used[i]) continue;
        tell(names[i] + " is not in the source.");
        ++failures;
    }
    return keys;
}

class SourceVault {
public:
    explicit SourceVault(std::string path) : path_(std::move(path)) {}
    // The source connection is closed on every return from importFromVault.
    ~SourceVault() { closeSourceVault(connection_, path_); }
    SourceVault(const SourceVault&) = delete;
    SourceVault& operator=(const SourceVault&) = delete;

    Outcome open(const std::string& keyFile) {
        if (!isSecureVaultPath(path_)) {
            // A plain source is opened for reading and validated; a secure one needs its key from
            // the source key file.
            if (!openVaultForReading(connection_, path_)) return failedWith({"Unable to open " + path_ + ".", {}});
            return validateSourceVault(connection_, path_);
        }
        std::optional<std::string> key = readVaultKey(keyFile, path_, false);
        if (!key) return failedWith();
        Outcome opened = openSourceVault(connection_, path_, *key);
        // The key is wiped right after the open, whether it succeeded or not.
        wipeSecret(*key);
        return opened;
    }
    sqlite3* db() const { return connection_.get(); }

private:
    std::string path_;
    Connection connection_;
};

int importFromVault(CliContext& context, const std::string& source, const std::vector<std::string>& names,
                    ImportResult& result, int& failures) {
    // Checked before the source is opened, so the vault is never imported into itself.
    if (isSameVaultFile(context.vaultPath(), source)) {
        tell(tidyMessage("The vault can not be the same as your current vault.     "));
        return kExitItemsFailed;
    }
    SourceVault vault(source);
    const Outcome opened = vault.open(context.options().sourceKeyFile);
    showOutcome(context.prompts(), opened);
    if (!opened) return kExitItemsFailed;
    const std::vector<std::string> keys = chosenKeys(vaultImportRows(vault.db(), kDefaultOrder), names, failures);
    // Unmatched names were already added to failures by chosenKeys; result carries what was and
    // was not imported.
    result = importVaultRows(vault.db(), context.db(), keys, {});
    return kExitOk;
}

int importFromArchive(CliContext& context, ImportSourceKind kind, const std::string& source,
                      const std::vector<std::string>& names, ImportResult& result, int& failures) {
    // Any kind other than Zip is listed as a rar archive.
    const ArchiveListing listing = listArchive(kind == ImportSourceKind::Zip ? ArchiveKind::Zip : ArchiveKind::Rar,
                                               source);
    // The same open code is checked for zip archives too.
    if (listing.openCode != RarOpenCode::Ok) {
        tell(std::string(fileNamePart(source)) + ": " + tidyMessage(rarOpenText(listing.openCode)));
        return kExitItemsFailed;
    }
    if (listing.passwordProtected) {
        tell(tidyMessage("This Rar Archive is password protected.     "));
        return kExitItemsFailed;
    }
    if (const std::optional<Reason> unreadable = unreadableZip(source, listing)) {
        showOutcome(context.prompts(), failedWith(*unreadable));
        return kExitItemsFailed;
    }
    // The scratch folder is made here on first use; nullptr means the reason was already told.
    const std::string* scratch = context.scratch();
    if (!scratch) return kExitItemsFailed;
    const std::vector<std::string> keys = chosenKeys(archiveImportRows(kind, listing), names, failures);
    // Jobs default to the processor count, with at least one, as for add.
    ArchiveImport import{kind, source, context.vaultPath(), context.folders().sharedTemp(), context.filters(),
                         context.options().jobs.value_or(std::max(1u, std::thread::hardware_concurrency()))};
    import.extractFolder = *scratch;
    result = importArchiveEntries(import, keys, {});
    return kExitOk;
}

}  // namespace

int runImport(CliContext& context) {
    const std::vector<std::string>& operands = context.options().operands;
    const std::string& source = operands[1];
    // Before anything reads it: a pipe would hold the tool up for ever.
    const Outcome readable = checkImportSource(source);
    showOutcome(context.prompts(), readable);
    if (!readable) return kExitItemsFailed;
    if (!context.openVault()) return kExitItemsFailed;
    const std::vector<std::string> names(operands.begin() + 2, operands.end());
    const ImportSourceKind kind = importSourceKind(source);
    ImportResult result;
    int failures = 0;
    // Any kind other than Vault is taken as an archive.
    const int started = kind == ImportSourceKind::Vault
                            ? importFromVault(context, source, names, result, failures)
                            : importFromArchive(context, kind, source, names, result, failures);
    // A source that did not start returns before the log, the change log and the totals.
    if (started != kExitOk) return started;
    for (const std::string& line : result.log) tell(tidyMessage(line));
    // The change log is written even when nothing was imported.
    context.changeLog().write(context.vault(), "Imported items from: " + std::string(fileNamePart(source)));
    tell("Imported " + std::to_string(result.imported.size()) + ", not imported " +
         std::to_string(result.log.size()) + ".");
    // Each log line is one item not imported, and it fails the run just as an unmatched NAME does.
    return failures > 0 || !result.log.empty() ? kExitItemsFailed : kExitOk;
}

}  // namespace arkelon::cli
