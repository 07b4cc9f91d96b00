/*
 * Backs the Scan To Vault dialog. It builds the source list texts from the scanner's sources and
 * checks that the selected source is on before a scan. It also removes the old work file, and
 * turns the finished scan into Stay or Accept, with an optional preview and a keep question.
 * Entries are built one per source in order, so current_ indexes both entries_ and the scanner's
 * sources.
 */
#include "app/scan_to_vault.h"

#include <algorithm>
#include <cstdio>

#include "app/capture_command.h"
#include "core/ops/capture_name.h"
#include "core/ports/picture_viewer.h"
#include "core/ports/prompts.h"

namespace arkelon {

namespace {

std::string sourceEntryText(const ScanSource& source) {
    // A source counts as a scanner when its type contains lowercase "scanner"; the match is
    // case-sensitive.
    const bool scanner = source.type.find("scanner") != std::string::npos;
    std::string device = source.vendor;
    // Maker and model are joined by a space. The name is used only when both are empty; for
    // example, an empty maker with model M gives "M".
    if (!source.model.empty()) device += (device.empty() ? "" : " ") + source.model;
    if (device.empty()) device = source.name;
    return (scanner ? "Scanner: " : "Twain Source: ") + device;
}

}  // namespace

std::vector<std::string> sourceEntryTexts(const std::vector<ScanSource>& sources) {
    std::vector<std::string> plain;
    for (const ScanSource& source : sources) plain.push_back(sourceEntryText(source));
    std::vector<std::string> entries = plain;
    for (size_t i = 0; i < sources.size(); ++i) {
        // An entry that already is the address needs nothing more.
        if (std::count(plain.begin(), plain.end(), plain[i]) > 1 && !plain[i].ends_with(sources[i].name))
            entries[i] += " (" + sources[i].name + ")";
    }
    return entries;
}

ScanToVault::ScanToVault(ScanToVaultServices services, const std::string& tempFolder)
    : services_(std::move(services)),
      workFile_(tempFolder + std::string(captureWording(CaptureSource::Scanner).workFile)) {
    entries_ = sourceEntryTexts(services_.scanner.sources());
}

std::string ScanToVault::caption() const {
    return entries_.empty() ? "Scan To Vault - Scanner not found" : "Scan To Vault";
}

void ScanToVault::select(size_t index) {
    if (services_.tip) services_.tip("This should be used to select your Scanner and/or driver.");
    // An index outside the list is ignored, and current_ keeps its value.
    if (index < entries_.size()) current_ = index;
}

bool ScanToVault::startScan() {
    if (!canScan()) return false;
    if (!services_.scanner.isAvailable(current_)) {
        showError(services_.prompts, "Scanner is not on.     ");
        return false;
    }
    // The result is ignored, because a missing file is fine; removing the file means a page left
    // from an earlier scan cannot be taken for this one.
    std::remove(workFile_.c_str());
    return true;
}

ScanStep ScanToVault::scanEnded(const ScanResult& result, bool saved) {
    Prompts& prompts = services_.prompts;
    switch (result.status) {
        // Cancelling shows no message.
        case ScanStatus::Cancelled: return ScanStep::Stay;
        case ScanStatus::Failed: showError(prompts, result.text + ".     "); return ScanStep::Stay;
        case ScanStatus::NoImage: showError(prompts, "The scanner gave no picture.     "); return ScanStep::Stay;
        case ScanStatus::Scanned: break;
    }
    if (!saved) {
        showError(prompts, "Unable to save scanned image. Not enough disk space.    ");
        return ScanStep::Stay;
    }
    // Declining the preview accepts the page without showing it.
    if (!askYesNo(prompts, kPreviewQuestion)) return ScanStep::Accept;
    services_.viewer.show(workFile_);
    return askYesNo(prompts, "Do you want to keep it?      ") ? ScanStep::Accept : ScanStep::Stay;
}

}  // namespace arkelon
