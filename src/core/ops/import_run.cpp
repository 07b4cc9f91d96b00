/*
 * Imports items into the open vault from another vault or from a zip or rar archive, and builds
 * the log lines the import reports. A vault import copies each chosen row with importItemRow,
 * refusing content whose checksum no longer matches. An archive import extracts entries into a
 * folder and stores them in rounds through a StoreEngine. Entries to be replaced are written after
 * each round, through a connection of their own. A row's key is its ItemKey's row key for a vault;
 * for an archive it is the entry name, a '|' and the zip index (1 for rar). A cancel logs every
 * entry left out and every item written.
 */
#include "core/ops/import_run.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/common/vault_date.h"
#include "core/ops/store_engine.h"
#include "core/ops/vault_files.h"
#include "core/ops/vault_verify.h"
#include "core/pack/packing.h"
#include "core/ports/reason_text.h"
#include "core/store/connection.h"
#include "core/store/item_copy.h"
#include "core/store/open_vault.h"

namespace fs = std::filesystem;

namespace arkelon {

namespace {

// The trailing spaces appended to the texts an error box shows.
constexpr std::string_view kPad = "     ";

// Names the entry as the archive stores it: two hostile entries of one file name are told apart.
std::string extractFailure(const std::string& entryName, const ExtractedEntry& extracted, ImportSourceKind kind) {
    // A rar that could not be opened is described by its open code rather than the extract code.
    if (kind == ImportSourceKind::Rar && extracted.code == ExtractCode::NotOpened)
        return entryName + ": " + rarOpenText(extracted.openCode);
    return "Unable to extract: " + entryName + ". " + extractText(extracted.code);
}

std::string damagedRow(const std::string& fileName, ContentFault fault) {
    std::string why = contentFaultText(fault);
    // The fault text's first letter is raised so that it reads as a sentence after "Unable to
    // import x.".
    if (!why.empty()) why.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(why.front())));
    return "Unable to import " + fileName + ". " + why + "." + std::string(kPad);
}

// "Unable to add: " or "Unable to replace: ", and the reason when there is one.
std::string failedWrite(std::string_view verb, const std::string& fileName, const Reason& reason) {
    const std::string why = oneLineText(reason);
    return "Unable to " + std::string(verb) + ": " + fileName + "." + (why.empty() ? "" : " " + why) +
           std::string(kPad);
}

std::string storeFailure(const std::string& fileName, const StoreFileResult& result) {
    switch (result.status) {
    case StoreStatus::Unchanged:
        // Unchanged means the content equals an existing revision, and that revision's number is
        // named.
        return "Revision #" + std::to_string(result.revision) + " of " + fileName + " is exactly the same." +
               std::string(kPad);
    case StoreStatus::Refused:
        // A read error gets a text of its own in place of the store's reason.
        if (result.readError != 0)
            return "Unable to read " + fileName + ". Make sure other applications are not using it." +
                   std::string(kPad);
        return oneLineText(result.reason) + std::string(kPad);
    default: break;
    }
    // Any other status is reported as a failed add.
    return failedWrite("add", fileName, result.reason);
}

ItemRecord storedRecord(const std::string& path, const StoreFileResult& result) {
    ItemRecord record;
    record.name = path;
    record.revision = result.revision;
    record.date = result.date;
    record.regsize = result.regsize;
    // Every stored item gets "none" for its description, category and label.
    record.description = "none";
    record.category = "none";
    record.label = "none";
    return record;
}

// A stopped import names what it left out, as the source holds it, then what it wrote.
void nameEveryEntry(ImportResult& result, const std::vector<std::string>& left) {
    // The entries left out come first, then each written item, imported ones before replaced ones.
    for (const std::string& fileName : left) result.log.push_back("Unable to import " + fileName + ". Cancelled.");
    for (const std::vector<ItemRecord>* written : {&result.imported, &result.replaced})
        for (const ItemRecord& record : *written) result.log.push_back("Imported: " + shortName(record.name) + ".");
}

std::string vaultKeyFileName(const std::string& key) {
    const std::optional<ItemKey> parsed = parseRowKey(key);
    // A key that does not parse is named by its own short name.
    return parsed ? shortName(parsed->name) : shortName(key);
}

// A zip's log names the file, a rar's the entry.
std::string archiveKeyFileName(ArchiveKind kind, const std::string& key) {
    // Everything before the last '|': for "docs/a.txt|3" that is "docs/a.txt", shortened for a zip
    // and kept whole for a rar.
    const std::string name = key.substr(0, key.rfind('|'));
    return kind == ArchiveKind::Zip ? shortName(name) : name;
}

struct Submitted {
    std::string path;
    // As the archive stores it, for the log.
    std::string entryName;
};

// Stores one round of extracted files; reports are taken in the order of submission. Files a
// cancel left unstored join `left`.
void storeRound(StoreEngine& engine, const std::vector<Submitted>& round, ImportResult& result,
                std::vector<std::string>& left) {
    // The engine is closed first. Its reports are then drained in 100 ms waits until it is done,
    // keyed by the index under which each file was submitted.
    engine.close();
    std::map<size_t, StoreFileResult> arrived;
    while (!engine.done())
        for (StoreReport& report : engine.takeReports(std::chrono::milliseconds(100)))
            arrived.emplace(report.index, std::move(report.result));
    // An index with no report was never stored because of the cancel, so it is named as left out.
    for (size_t index = 0; index < round.size(); ++index) {
        const auto stored = arrived.find(index);
        if (stored == arrived.end())
            left.push_back(round[index].entryName);
        else if (stored->second.status == StoreStatus::Stored)
            result.imported.push_back(storedRecord(round[index].path, stored->second));
        else
            result.log.push_back(storeFailure(round[index].entryName, stored->second));
    }
}

struct Replace {
    std::string path;       // the extracted file
    std::string name;       // the name it is stored under
    std::string entryName;  // as the archive stores it, for the log
    int64_t revision = 0;
};

StoreDecision decideStore(const ArchiveImport& import, const std::string& name, const std::string& file) {
    // When an emptyFile callback exists, an empty extracted file is reported to it and skipped. A
    // file whose size cannot be read goes on to the decision.
    if (import.emptyFile) {
        std::error_code error;
        if (fs::file_size(file, error) == 0 && !error) {
            import.emptyFile(name);
            return {StoreDecision::Kind::Skip, 0};
        }
    }
    // Without a decide callback, the default StoreDecision is used.
    return import.decide ? import.decide(name, file) : StoreDecision{};
}

void replaceStored(const ArchiveImport& import, const Replace& replace, ImportResult& result) {
    // A connection of its own, opened once for each replaced entry.
    Connection vault;
    const std::string& fileName = replace.entryName;
    if (!vault.open(import.vaultPath)) {
        result.log.push_back("Unable to replace: " + fileName + "." + std::string(kPad));
        return;
    }
    applyConnectionSettings(vault);
    StoreFileOptions options{"none", "none", import.compressionFilters};
    // The revision named by the decision is replaced, and the item keeps the name built from the
    // Temp folder.
    options.revision = RevisionChoice::ReplaceRevision;
    options.replacedRevision = replace.revision;
    options.storedName = replace.name;
    const StoreFileResult stored = storeFile(vault.get(), replace.path, options);
    // Failed gets the "Unable to replace" text; Unchanged, Refused and other statuses use
    // storeFailure's texts.
    if (stored.status == StoreStatus::Stored)
        result.replaced.push_back(storedRecord(replace.name, stored));
    else if (stored.status == StoreStatus::Failed)
        result.log.push_back(failedWrite("replace", fileName, stored.reason));
    else
        result.log.push_back(storeFailure(fileName, stored));
}

}  // namespace

ImportSourceKind importSourceKind(std::string_view path) {
    // The match ignores case, so "a.ZIP" is a zip. Any other path, including one shorter than four
    // characters, is taken as a vault.
    if (path.size() >= 4) {
        const std::string tail = asciiLower(path.substr(path.size() - 4));
        if (tail == ".zip") return ImportSourceKind::Zip;
        if (tail == ".rar") return ImportSourceKind::Rar;
    }
    return ImportSourceKind::Vault;
}

bool isSameVaultFile(const std::string& vaultPath, const std::string& candidate) {
    return VaultFiles(vaultPath).holds(candidate);
}

Outcome checkImportSource(const std::string& path) {
    // The file is opened only to learn whether it can be read; an error of 0 means it can.
    const int error = openForReading(path).error;
    if (error == 0) return {};
    return failedWith({"Unable to open " + path + ".", systemErrorText(error)});
}

Outcome validateSourceVault(const Connection& connection, std::string_view path) {
    return validateVault(connection, path, false, " is not a valid vault or was corrupted.");
}

std::optional<Reason> unreadableZip(std::string_view path, const ArchiveListing& listing) {
    // An empty zipError means the listing read the archive.
    if (listing.zipError.empty()) return std::nullopt;
    return Reason{std::string(fileNamePart(path)) + " is not a valid zip archive or was corrupted.",
                  "Error: " + listing.zipError};
}

std::vector<ImportListRow> vaultImportRows(sqlite3* source, std::string_view order) {
    std::vector<ImportListRow> rows;
    for (ItemRecord& item : listSourceItems(source, order)) {
        ImportListRow row;
        row.key = ItemKey{item.name, item.revision}.rowKey();
        row.fileName = shortName(item.name);
        row.description = std::move(item.description);
        row.date = std::move(item.date);
        row.revision = item.revision;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ImportListRow> archiveImportRows(ImportSourceKind kind, const ArchiveListing& listing) {
    std::vector<ImportListRow> rows;
    for (const ListedEntry& entry : listing.entries) {
        ImportListRow row;
        // For a zip, "docs/a.txt" at index 3 gives the key "docs/a.txt|3"; a rar entry always ends
        // in "|1".
        row.key = entry.name + "|" + (kind == ImportSourceKind::Zip ? std::to_string(entry.index) : "1");
        row.fileName = kind == ImportSourceKind::Zip ? shortName(entry.name) : entry.name;
        row.description = "none";
        row.date = vaultDateText(entry.modified);
        rows.push_back(std::move(row));
    }
    return rows;
}

ImportResult importVaultRows(sqlite3* source, sqlite3* target, const std::vector<std::string>& keys,
                             const ImportTick& tick, const ImportStop& stop) {
    ImportResult result;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::optional<ItemKey> key = parseRowKey(keys[i]);
        const std::string fileName = vaultKeyFileName(keys[i]);
        // Content that no longer matches its checksum is not spread to another vault.
        ContentFault fault = ContentFault::None;
        // Records the fault so that a Refused row can say why; it runs only for a key that parsed.
        const ImportRowCheck sound = [&](const StoredContent& stored, int64_t regsize) {
            fault = checkStoredContent(stored, key->name, regsize);
            return fault == ContentFault::None;
        };
        const ImportedRow row = key ? importItemRow(source, target, key->name, key->revision, sound) : ImportedRow{};
        switch (row.result) {
        case ImportRowResult::Imported: result.imported.push_back(row.record); break;
        case ImportRowResult::Refused: result.log.push_back(damagedRow(fileName, fault)); break;
        case ImportRowResult::Same:
            result.log.push_back("Revision #" + std::to_string(row.sameRevision) + " of " + fileName +
                                 " is exactly the same. File will not be imported.");
            break;
        case ImportRowResult::Failed: result.log.push_back("Unable to import " + fileName + "." + std::string(kPad));
        }
        // A false tick asks to stop, and the stop callback confirms it; without a stop callback,
        // the import stops at once. The entry just handled counts as done.
        if (tick && !tick(i + 1, fileName) && (!stop || stop())) {
            result.cancelled = true;
            std::vector<std::string> left;
            for (size_t rest = i + 1; rest < keys.size(); ++rest) left.push_back(vaultKeyFileName(keys[rest]));
            nameEveryEntry(result, left);
            break;
        }
    }
    return result;
}

ImportResult importArchiveEntries(const ArchiveImport& import, const std::vector<std::string>& keys,
                                  const ImportTick& tick, const ImportStop& stop) {
    ImportResult result;
    // Any source that is not a zip is handled as a rar here.
    const ArchiveKind kind = import.kind == ImportSourceKind::Zip ? ArchiveKind::Zip : ArchiveKind::Rar;
    std::vector<std::string> madeFolders;
    std::vector<Replace> replaces;
    std::vector<std::string> left;
    // Each run extracts into a folder of its own; the names stored are those Temp would give.
    const std::string& into = import.extractFolder.empty() ? import.tempFolder : import.extractFolder;
    size_t next = 0;
    // Each pass of this loop is one round, with a fresh StoreEngine.
    while (next < keys.size() && !result.cancelled) {
        // Entries that land on one Temp path go to separate rounds: each becomes a revision.
        StoreEngine engine({import.vaultPath, import.compressionFilters, import.workers});
        std::vector<Submitted> round;
        std::set<std::string> targets;
        for (; next < keys.size() && !result.cancelled; ++next) {
            const size_t bar = keys[next].rfind('|');
            const std::string name = keys[next].substr(0, bar);
            const std::string relative = entryTargetPath(name, kind == ArchiveKind::Rar);
            // A target path already used in this round ends the round without advancing next. That
            // entry then starts the next round and is stored as a later revision.
            if (!relative.empty() && targets.count(into + relative)) break;
            const ExtractedEntry extracted = extractArchiveEntry(kind, import.archivePath, name, into, madeFolders);
            const std::string fileName = archiveKeyFileName(kind, keys[next]);
            if (extracted.code == ExtractCode::Done) {
                targets.insert(extracted.path);
                // The Temp folder takes the extract folder's place in the stored name. With into
                // "/run/" and Temp "/tmp/", "/run/docs/a.txt" is stored as "/tmp/docs/a.txt".
                const std::string stored = import.tempFolder + extracted.path.substr(into.size());
                const StoreDecision decision = decideStore(import, stored, extracted.path);
                if (decision.kind == StoreDecision::Kind::NewRevision) {
                    // The entry's position in the round is the submission index that storeRound
                    // matches reports against.
                    round.push_back({stored, name});
                    engine.submit({extracted.path, "none", "none", SameAs::AnyRevision, EmptyFiles::Refused, stored});
                } else if (decision.kind == StoreDecision::Kind::Replace) {
                    replaces.push_back({extracted.path, stored, name, decision.revision});
                }
            } else {
                // A failed extraction is logged, and the import goes on with the next entry.
                result.log.push_back(extractFailure(name, extracted, import.kind));
            }
            // The tick runs for every entry, whether it was extracted or not.
            if (tick && !tick(next + 1, fileName)) {
                // Nothing is stored while the user is asked.
                engine.pause();
                // Without a stop callback, a false tick cancels.
                result.cancelled = !stop || stop();
                if (result.cancelled)
                    engine.cancel();
                else
                    engine.resume();
            }
        }
        storeRound(engine, round, result, left);
        // Once the round is written, so that the engine's writer and this one never wait on
        // each other.
        for (const Replace& replace : replaces) {
            if (result.cancelled)
                left.push_back(replace.entryName);
            else
                replaceStored(import, replace, result);
        }
        // Cleared so that each round's replaces run only once.
        replaces.clear();
    }
    if (result.cancelled) {
        // Entries never reached are named by their entry name, without the key's index.
        for (; next < keys.size(); ++next) left.push_back(keys[next].substr(0, keys[next].rfind('|')));
        nameEveryEntry(result, left);
    }
    std::error_code ignored;
    // Every folder the extraction made is removed with all it holds; errors are ignored.
    for (const std::string& folder : madeFolders) fs::remove_all(folder, ignored);
    return result;
}

}  // namespace arkelon
