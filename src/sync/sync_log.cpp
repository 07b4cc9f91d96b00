/*
 * Builds each synchronize result line by plain concatenation and writes the Sync log files with
 * stdio. writeText opens the file in "w" mode, which truncates it. A file that cannot be opened
 * makes the write do nothing, without notice, and the FileCloser deleter closes the file once the
 * write ends.
 */
#include "sync/sync_log.h"

#include <cstdio>
#include <memory>

#include "app/program_folders.h"
#include "vault/vault_date.h"

namespace arkelon {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void writeText(const std::string& path, const std::vector<std::string_view>& pieces) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
    if (!file) return;
    for (std::string_view piece : pieces) std::fwrite(piece.data(), 1, piece.size(), file.get());
}

}  // namespace

std::string syncHeaderLine(std::string_view vaultPath) { return "Synchronize Vault: " + std::string(vaultPath); }

std::string upToDateLine(std::string_view name) { return "Up to date: " + std::string(name); }

std::string addedLine(int64_t revision, std::string_view name) {
    return "Added as Revision " + std::to_string(revision) + ": " + std::string(name);
}

std::string syncFailedLine(std::string_view error, std::string_view what) {
    return "Synchronize failed. " + std::string(error) + " " + std::string(what);
}

std::string fileInUseLine(std::string_view path) { return "Synchronize failed. File is in use. " + std::string(path); }

std::string vaultUpdateErrorLine(std::string_view name, std::string_view reason) {
    std::string line = "Synchronize failed. Vault update error. " + std::string(name);
    while (!reason.empty() && reason.back() == ' ') reason.remove_suffix(1);
    if (!reason.empty()) line += " (" + std::string(reason) + ")";
    return line;
}

std::string noRevisionLeftLine(std::string_view name) {
    return "Synchronize failed. No revision number left. " + std::string(name);
}

std::string notInVaultLine(std::string_view name) {
    return "Synchronize failed. " + std::string(name) + " was not found in your vaul.";
}

std::string syncLogFilePath(const ProgramFolders& folders, std::time_t when) {
    // A run whose date text matches an earlier one's gets the same file name, and its write
    // truncates that file.
    return folders.file("Sync " + vaultDateText(when) + ".log");
}

void writeSyncLogFile(const std::string& path, const SyncLog& lines) {
    std::vector<std::string_view> pieces;
    // The views point into `lines`, which outlives the write; each line is followed by its own
    // newline, so the file ends with one.
    for (const std::string& line : lines) {
        pieces.push_back(line);
        pieces.push_back("\n");
    }
    writeText(path, pieces);
}

void writeSyncLogText(const std::string& path, std::string_view text) { writeText(path, {text}); }

}  // namespace arkelon
