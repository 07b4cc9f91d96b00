#pragma once
// The rules of the Scan To Vault dialog: its source list, what Scan checks before the page is
// taken and what happens with the page once it is there. The dialog takes the page on a thread
// of its own and hands the result back here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/scanner.h"

namespace arkelon {

class PictureViewer;
class Prompts;

// Per source: "Scanner: " for a device that calls itself a scanner, else "Twain Source: ", then
// the maker and model (the address when the device names neither). Entries that would read the
// same, such as two scanners of one model, end in their address, which tells them apart.
std::vector<std::string> sourceEntryTexts(const std::vector<ScanSource>& sources);

struct ScanToVaultServices {
    Scanner& scanner;
    Prompts& prompts;
    PictureViewer& viewer;
    std::function<void(std::string_view sentence)> tip;
};

// What the dialog does after a step.
enum class ScanStep { Stay, Accept };

class ScanToVault {
public:
    ScanToVault(ScanToVaultServices services, const std::string& tempFolder);

    const std::vector<std::string>& entries() const { return entries_; }
    std::string caption() const;
    // Scan and the list are enabled only with a source.
    bool canScan() const { return !entries_.empty(); }
    size_t current() const { return current_; }
    void select(size_t index);

    // Before the page is taken: false (and the user told) when the source is off. Removes the
    // old work file.
    bool startScan();
    // The page came back; `saved` says whether it was written to workFile(). Failures are
    // shown with the device's words, and the dialog stays.
    ScanStep scanEnded(const ScanResult& result, bool saved);

    const std::string& workFile() const { return workFile_; }

private:
    ScanToVaultServices services_;
    std::string workFile_;
    std::vector<std::string> entries_;
    size_t current_ = 0;
};

}  // namespace arkelon
