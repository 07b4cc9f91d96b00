#pragma once
// Importing entries of another vault, a zip or a rar archive into the open vault, without
// asking anything: the window and the command-line tool ask first, then run this. A problem
// with one entry becomes a line of the import log and never stops the others.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/reason.h"
#include "core/pack/archive_entries.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"

struct sqlite3;

namespace arkelon {

class Connection;

enum class ImportSourceKind { Vault, Zip, Rar };

// By the last four characters, in any case: ".zip", ".rar", anything else a vault.
ImportSourceKind importSourceKind(std::string_view path);

// True when `candidate` is the vault at `vaultPath` (or its journal) under any name.
bool isSameVaultFile(const std::string& vaultPath, const std::string& candidate);

// Refuses a source that is not a regular file (a pipe, a device, a folder) or cannot be
// opened, without waiting on it; run before anything reads the source.
Outcome checkImportSource(const std::string& path);

// Validates a plain source vault, with the import's words for one that is not.
Outcome validateSourceVault(const Connection& connection, std::string_view path);

// Why a listed zip shows nothing it holds: it could not be read. Nothing when it was read.
std::optional<Reason> unreadableZip(std::string_view path, const ArchiveListing& listing);

// One row of the import list: the key finds the entry again (name "|" number).
struct ImportListRow {
    std::string key;
    std::string fileName;
    std::string description;
    std::string date;
    int64_t revision = 0;
};

std::vector<ImportListRow> vaultImportRows(sqlite3* source, std::string_view order);
// `date` is the entry's time as the vault writes dates.
std::vector<ImportListRow> archiveImportRows(ImportSourceKind kind, const ArchiveListing& listing);

struct ImportResult {
    std::vector<std::string> log;
    // The items written, in the order of import, as the main list shows them.
    std::vector<ItemRecord> imported;
    // Revisions the list shows already, whose content was replaced.
    std::vector<ItemRecord> replaced;
    bool cancelled = false;
};

// Called after each entry with how many are done; false asks to stop the import.
using ImportTick = std::function<bool(size_t done, const std::string& fileName)>;
// Asked after a request to stop, while nothing is being stored; true stops. Without it a
// request stops at once. A stopped import's log names every entry, imported or cancelled.
using ImportStop = std::function<bool()>;

// Copies the keyed rows of `source` into `target`.
ImportResult importVaultRows(sqlite3* source, sqlite3* target, const std::vector<std::string>& keys,
                             const ImportTick& tick, const ImportStop& stop = {});

// What becomes of an extracted file whose path the vault holds already.
struct StoreDecision {
    enum class Kind { NewRevision, Replace, Skip } kind = Kind::NewRevision;
    // The revision a replace overwrites.
    int64_t revision = 0;
};

struct ArchiveImport {
    ImportSourceKind kind = ImportSourceKind::Zip;
    std::string archivePath;
    // The open vault, stored into through the storage engine.
    std::string vaultPath;
    // Temp, ending in "/": the stored names are the extracted files' paths there.
    std::string tempFolder;
    std::vector<std::string> compressionFilters;
    unsigned workers = 1;
    // Asked, on the calling thread, for every extracted file (`name` as it is to be stored,
    // `file` where it lies) before it is stored; none stores each as a new revision.
    std::function<StoreDecision(const std::string& name, const std::string& file)> decide = {};
    // Told of an extracted file of no bytes, which is not stored; none logs it.
    std::function<void(const std::string& name)> emptyFile = {};
    // The run's own folder the entries are extracted into, ending in "/"; none: Temp itself.
    std::string extractFolder = {};
};

// Extracts the keyed entries into the extract folder and stores them as new files, named as
// if extracted into Temp; the folders made there are removed at the end.
ImportResult importArchiveEntries(const ArchiveImport& import, const std::vector<std::string>& keys,
                                  const ImportTick& tick, const ImportStop& stop = {});

}  // namespace arkelon
