/*
 * Runs the Import dialog's work. openSource closes any earlier source, clears the rows, classifies
 * the path and, once checkImportSource passes, fills rows_ through listVault or listArchive.
 * importRows asks first, turns the selected indices into row keys and runs importVaultRows or
 * importArchiveEntries with a progress tick and a cancel question. Its imported and replaced
 * records become AddedItem entries in imported_. source_ holds an opened source vault from listing
 * until import, and closeSource releases it at the end of importRows and in the destructor.
 * finishImport is called afterwards with the same object, to log the import and hand imported() to
 * the main list.
 */
#include "app/import_command.h"

#include <algorithm>
#include <thread>

#include "app/remembered_folder.h"
#include "app/revision_questions.h"
#include "core/common/path_rules.h"
#include "core/common/size_text.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/vault_encryption.h"
#include "core/pack/checksum.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/ports/result_log.h"
#include "core/store/item_copy.h"
#include "core/store/item_insert.h"
#include "core/store/open_vault.h"
#include "core/store/vault_queries.h"

namespace arkelon {

namespace {

// The row key comes from the full name and the revision, but the row shows only the file name part
// and the size as text; a revision of 3 shows as "3".
ItemRow itemRow(const ItemRecord& record) {
    ItemRow row;
    row.rowKey = ItemKey{record.name, record.revision}.rowKey();
    row.fileName = std::string(fileNamePart(record.name));
    row.description = record.description;
    row.date = record.date;
    row.sizeText = sizeText(record.regsize);
    row.revisionText = std::to_string(record.revision);
    row.category = record.category;
    row.label = record.label;
    return row;
}

// Vault, and any value the switch does not name, leaves the switch and gets the vault text.
const char* importingText(ImportSourceKind kind) {
    switch (kind) {
    case ImportSourceKind::Zip: return "Importing Files From Zip Archive - Press ESC key to cancel...";
    case ImportSourceKind::Rar: return "Importing Files From Rar Archive - Press ESC key to cancel...";
    case ImportSourceKind::Vault: break;
    }
    return "Importing Files From Vault - Press ESC key to cancel...";
}

}  // namespace

// progress_ starts on the main window's progress; useProgress can point it at the dialog's own.
ImportCommand::ImportCommand(ItemCommandContext& context, ResultLog& resultLog)
    : context_(context), resultLog_(resultLog), progress_(&context.services.progress) {}

ImportCommand::~ImportCommand() { closeSource(); }

void ImportCommand::closeSource() {
    // Nothing to release when no source vault is held; archive listings never set source_.
    if (!source_) return;
    closeSourceVault(source_, sourcePath_);
}

std::optional<std::string> ImportCommand::chooseSource() {
    RememberedFolder remembered(context_.services.folders);
    std::optional<std::string> chosen = remembered.openFile(
        context_.services.prompts, {"Select Vault or Zip or Rar Archive", {},
                                    "Vault, Zip, Rar (*.ddb,*.ddbs,*.zip,*.rar)|*.ddb; *.ddbs; *.zip; *.rar||",
                                    "*.ddb,*.ddbs,*.zip,*.rar"});
    // An empty path counts as no choice, so callers see nullopt both for a cancelled prompt and
    // for an empty answer.
    if (chosen && chosen->empty()) return std::nullopt;
    return chosen;
}

void ImportCommand::open() {
    if (const std::optional<std::string> chosen = chooseSource()) openSource(*chosen);
}

void ImportCommand::openSource(const std::string& path) {
    // Closing and clearing first means a source that fails to open leaves an empty list, not the
    // previous source's rows; sourcePath_ and kind_ are set even then.
    closeSource();
    rows_.clear();
    sourcePath_ = path;
    kind_ = importSourceKind(path);
    // Before anything reads it: a pipe would hold the window up for ever.
    if (const Outcome readable = checkImportSource(path); !readable) {
        showOutcome(context_.services.prompts, readable);
        return;
    }
    if (kind_ == ImportSourceKind::Vault)
        listVault(path);
    else
        listArchive(path);
}

void ImportCommand::listVault(const std::string& path) {
    Prompts& prompts = context_.services.prompts;
    // Compared by identity: another spelling of the open vault is the open vault.
    if (isSameVaultFile(context_.state.vault.path, path)) {
        showError(prompts, "The vault can not be the same as your current vault.     ");
        return;
    }
    Outcome opened;
    // Secure vaults need a key; cancelling its prompt lists nothing, and the key text is wiped
    // after the open attempt whatever its outcome.
    if (isSecureVaultPath(path)) {
        auto key = prompts.enterText({"Enter Encryption Key", TextEntryMode::Password, {}, {}});
        if (!key) return;
        opened = openSourceVault(source_, path, key->text);
        wipeSecret(key->text);
    } else if (!openVaultForReading(source_, path)) {
        return;
    } else {
        opened = validateSourceVault(source_, path);
    }
    // On a failed open or validation, the box is shown and the source closed, so rows_ stays
    // empty.
    if (!opened) {
        showOutcome(prompts, opened);
        closeSource();
        return;
    }
    Progress& progress = *progress_;
    progress.setStatus("Loading Vault: " + std::string(fileNamePart(path)));
    // Painted before the query so the status is on screen while the rows load.
    progress.repaint();
    // The rows are built from the source vault using the main list's current sortTail.
    rows_ = vaultImportRows(source_.get(), context_.state.list.sortTail());
    progress.setStatus("");
}

void ImportCommand::listArchive(const std::string& path) {
    Prompts& prompts = context_.services.prompts;
    Progress& progress = *progress_;
    const bool zip = kind_ == ImportSourceKind::Zip;
    progress.setStatus(std::string(zip ? "Loading Zip Archive: " : "Loading Rar Archive: ") +
                       std::string(fileNamePart(path)));
    progress.repaint();
    // Positions count from 1, so the range is set and the bar shown on the first entry, and the
    // last one is `count`. With 250 entries the repaint runs every 2 entries and at 250; with 50,
    // count / 100 is 0 and the floor of 1 repaints each entry.
    const ListTick tick = [&](size_t position, size_t count, const std::string& name) {
        if (position == 1) {
            progress.setRange(0, static_cast<int>(count));
            progress.showBar(true);
        }
        progress.setPosition(static_cast<int>(position));
        if (name.empty()) return;
        if (zip)
            progress.setStatus("Loading " + std::to_string(position) + " ( " + shortName(name) + " ) from a list of " +
                               std::to_string(count) + "...");
        else
            progress.setStatus("Loading " + name);
        // Painting every entry of a big archive would take longer than reading it.
        if (position % std::max<size_t>(1, count / 100) == 0 || position == count) progress.repaint();
    };
    const ArchiveListing listing = arkelon::listArchive(zip ? ArchiveKind::Zip : ArchiveKind::Rar, path, tick);
    // The bar and status are reset before any error box, so no half-filled bar stays behind.
    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");
    // Checks run in order: open failure, password, unreadable zip. The first one that fails shows
    // its box and leaves rows_ empty.
    if (listing.openCode != RarOpenCode::Ok) {
        showError(prompts, rarOpenText(listing.openCode));
        return;
    }
    if (listing.passwordProtected) {
        showError(prompts, "This Rar Archive is password protected.     ");
        return;
    }
    if (const std::optional<Reason> unreadable = unreadableZip(path, listing)) {
        showError(prompts, paddedText(*unreadable));
        return;
    }
    rows_ = archiveImportRows(kind_, listing);
}

// Returns false only when the user declines the first question; after the import it returns true
// even when nothing was stored.
bool ImportCommand::importRows(const std::vector<int>& selected) {
    Prompts& prompts = context_.services.prompts;
    Progress& progress = *progress_;
    std::string question = "Do you want to import selected items into your current vault?     ";
    if (kind_ != ImportSourceKind::Vault) question += "\nItem descriptions, labels and categories will not be imported.     ";
    if (!askYesNo(prompts, question)) return false;
    const std::string temp = context_.services.folders.temp();
    ensureFolder(temp);
    // Emptying the extraction folder keeps files left from an earlier run out of this import.
    emptyFolder(temp);
    std::vector<std::string> keys;
    // Indices outside rows_ are skipped without a message.
    for (int index : selected)
        if (index >= 0 && static_cast<size_t>(index) < rows_.size()) keys.push_back(rows_[static_cast<size_t>(index)].key);
    progress.setRange(0, static_cast<int>(keys.size()));
    progress.showBar(true);
    progress.setStatus(importingText(kind_));
    progress.repaint();
    // `done` counts from 1 and the status shows done - 1, so the first file shows "Importing: 0 (
    // name ) ...". The tick returns false once Escape has been taken.
    const ImportTick tick = [&](size_t done, const std::string& fileName) {
        progress.setStatus("Importing: " + std::to_string(done - 1) + " ( " + fileName + " ) from a list of " +
                           std::to_string(keys.size()));
        progress.setPosition(static_cast<int>(done - 1));
        progress.repaint();
        return !progress.takeEscape();
    };
    // A yes to this question means stop importing.
    const ImportStop stop = [&] { return askYesNo(prompts, "Do you want to cancel importing files?     "); };
    OpenVault& vault = context_.state.vault;
    // hardware_concurrency may report 0, so at least 1 is passed on.
    ArchiveImport archive{kind_, sourcePath_, vault.path, context_.services.folders.sharedTemp(), context_.state.filters,
                          std::max(1u, std::thread::hardware_concurrency())};
    archive.extractFolder = temp;
    // A file the vault holds already gets the questions of a file added by hand.
    archive.decide = [&](const std::string& path, const std::string& file) {
        sqlite3* db = vault.connection.get();
        // Content stored already is told in the log, without a question.
        if (countRevisions(db, path) > 0 &&
            findSameContent(db, path, {checksumText(fileChecksum(file))}, SameAs::AnyRevision))
            return StoreDecision{};
        // Otherwise the add questions decide: Replace carries the highest stored revision, Skip
        // stores nothing, and any other answer gives a default StoreDecision.
        const RevisionOutcome outcome = decideRevision(db, path, false, prompts);
        switch (outcome.decision) {
        case RevisionDecision::Replace: return StoreDecision{StoreDecision::Kind::Replace, outcome.highest};
        case RevisionDecision::Skip: return StoreDecision{StoreDecision::Kind::Skip, 0};
        default: break;
        }
        return StoreDecision{};
    };
    // Each empty archive entry gets its own box.
    archive.emptyFile = [&](const std::string&) { showError(prompts, "File is empty.     "); };
    // A vault source imports from the open source connection; only the archive path uses the
    // decide and emptyFile callbacks set above.
    const ImportResult result = kind_ == ImportSourceKind::Vault
                                    ? importVaultRows(source_.get(), vault.connection.get(), keys, tick, stop)
                                    : importArchiveEntries(archive, keys, tick, stop);
    progress.setStatus("");
    progress.setPosition(0);
    progress.showBar(false);
    if (!result.log.empty()) resultLog_.show("Arkelon Import Log", result.log);
    for (const ItemRecord& record : result.imported) {
        // A new record is listed only when the window shows all categories or the record's own
        // category; replaced records keep the default of `listed`.
        AddedItem item{itemRow(record), true, false};
        const std::string shown = context_.state.list.shownCategory();
        item.listed = shown == kAllCategories || shown == record.category;
        imported_.items.push_back(std::move(item));
    }
    for (const ItemRecord& record : result.replaced) imported_.items.push_back({itemRow(record), true, true});
    // Set whenever at least one record was imported or replaced.
    imported_.filterSwitchedOff = !imported_.items.empty();
    // The source is released here, before the dialog ends.
    closeSource();
    return true;
}

// The change-log line names only the file name part of the source; the list then takes the added
// rows and its count is read again from the vault.
void finishImport(ItemCommandContext& context, const ImportCommand& import) {
    MainState& state = context.state;
    state.changeLog.write(state.vault, "Imported items from: " + std::string(fileNamePart(import.sourcePath())));
    state.list.applyAdded(context.services, import.imported());
    state.list.count(state.vault.connection.get());
}

}  // namespace arkelon
