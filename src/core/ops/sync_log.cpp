/*
 * Builds the text lines of a synchronize run and writes them to a new Sync log file. Each line
 * function returns one formatted message. syncLogText joins the lines, one per newline.
 * writeSyncLog creates the file with an exclusive create, so an existing log is never opened
 * again. It numbers the name upward until one is free and removes a file it could not fully write.
 */
#include "core/ops/sync_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/common/reason.h"
#include "core/common/vault_date.h"
#include "core/settings/program_folders.h"

namespace arkelon {

namespace {

// Past this many logs of one second the folder is taken to be unusable rather than full.
constexpr int kMaxLogsPerSecond = 1000;

// Loops because write may take only part of the text. An interrupted call is retried, and a zero
// or failed write stops with false.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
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
    return folders.dataFile("Sync " + vaultDateText(when) + ".log");
}

std::string syncLogText(const SyncLog& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

SyncLogFile writeSyncLog(const ProgramFolders& folders, std::time_t when, std::string_view text) {
    const std::string base = syncLogFilePath(folders, when);
    // Drops the four characters of ".log" so a number can go before the extension. Example: "Sync
    // D.log" becomes "Sync D (2).log".
    const std::string stem = base.substr(0, base.size() - 4);
    for (int number = 1; number <= kMaxLogsPerSecond; ++number) {
        const std::string path = number == 1 ? base : stem + " (" + std::to_string(number) + ").log";
        // O_EXCL makes creation fail on any existing name, which is how a taken name is detected
        // without a separate check.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {{}, systemErrorText(errno)};
        const bool written = writeAll(fd, text);
        // errno is saved before close, which may overwrite it, so a write failure reports its own
        // error.
        const int error = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(path.c_str());
            return {{}, systemErrorText(written ? errno : error)};
        }
        return {path, {}};
    }
    // All kMaxLogsPerSecond names being taken is reported as the file already existing.
    return {{}, systemErrorText(EEXIST)};
}

}  // namespace arkelon
