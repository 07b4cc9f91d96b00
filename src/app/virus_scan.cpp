/*
 * Lets the user scan one vault item with an outside scanner. virusScanItem takes the scanner
 * remembered in vscan.ini, or else clamscan found on PATH, lets the dialog edit it through
 * ScanDialogRules, and writes the choice back whichever button ended the dialog. On Scan the item
 * is written to Temp and the scanner is checked to be a runnable absolute file. ProgramStarter
 * then runs it with the list from scannerArguments, and the end callback turns the exit code into
 * a message and icon.
 */
#include "app/virus_scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/item_command_context.h"
#include "app/main_state.h"
#include "app/remembered_folder.h"
#include "app/voice_tip.h"
#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"
#include "core/ops/item_write.h"
#include "core/ops/search_criteria.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/settings/key_file.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"
#include "core/store/item_key.h"

namespace arkelon {

namespace {

constexpr std::string_view kPathKey = "VirusScan:";
constexpr std::string_view kParametersKey = "Param:";

bool isRunnableFile(const std::string& path) {
    struct stat info {};
    // Only absolute paths pass; stat must then show a regular file and access must allow
    // execution, so a folder or a bare name like clamscan is refused.
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string notStarted(const std::string& scanner) {
    return "Unable to start the virus scanner: " + scanner + ".     ";
}

// The end of a long output is where scanners put their verdict.
std::string outputTail(const std::string& output) {
    constexpr size_t kMaxShown = 2000;
    // Output longer than 2000 characters keeps only its last 2000 behind "..."; for example, 2500
    // characters show characters 500 to 2499.
    return output.size() <= kMaxShown ? output : "..." + output.substr(output.size() - kMaxShown);
}

}  // namespace

std::string defaultScanner() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        // Empty and relative PATH entries are skipped, so clamscan is never resolved against the
        // working folder.
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = withTrailingSeparator(folder) + "clamscan";
            if (isRunnableFile(candidate)) return candidate;
        }
        if (end == std::string_view::npos) break;
        folders.remove_prefix(end + 1);
    }
    return {};
}

ScannerChoice readScannerChoice(const ProgramFolders& folders) {
    const auto file = KeyFile::read(folders.file(settings::kVscanIni), {kPathKey, kParametersKey});
    // A missing or unreadable vscan.ini gives an empty choice, which makes the caller fall back to
    // the PATH default.
    if (!file) return {};
    return {file->text(kPathKey), file->text(kParametersKey)};
}

bool writeScannerChoice(const ProgramFolders& folders, const ScannerChoice& choice) {
    const std::string text = keyFileText({{kPathKey, choice.path}, {kParametersKey, choice.parameters}});
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    return writeFileOut(folders.file(settings::kVscanIni), {bytes, text.size()}) == 0;
}

std::vector<std::string> splitParameters(std::string_view parameters) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : parameters) {
        // A quote toggles quoting and starts a word without being kept. So "" yields one empty
        // word, and a"b c"d yields the single word ab cd.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> scannerArguments(const ScannerChoice& choice, const std::string& workFile) {
    std::vector<std::string> argv{choice.path};
    for (std::string& word : splitParameters(choice.parameters)) argv.push_back(std::move(word));
    // The work file is added as its own element and never split, so blanks in the item name reach
    // the scanner unchanged.
    argv.push_back(workFile);
    return argv;
}

std::string scanResultText(const std::string& fileName, const ProgramEnd& end) {
    std::string verdict;
    switch (end.exitCode) {
        case 0: verdict = "No virus found in " + fileName + "."; break;
        case 1: verdict = "A virus was found in " + fileName + "!"; break;
        default:
            verdict = "The virus scanner could not check " + fileName + " (exit code " + std::to_string(end.exitCode) + ").";
            break;
    }
    std::string text = verdict + "     ";
    if (!end.output.empty()) text += "\n\n" + outputTail(end.output);
    return text;
}

void ScanDialogRules::change(const ProgramFolders& folders) {
    RememberedFolder remembered(folders);
    // Programs here carry no extension.
    const std::optional<std::string> chosen =
        remembered.openFile(prompts_, {"Select Virus Scanner", {}, "Virus Scanner (*)|*||", {}});
    if (!chosen) return;
    // vscan.ini holds one value per line, so a line break in the path would make the next read see
    // a different program.
    if (chosen->find('\n') != std::string::npos || characterCount(*chosen) > kMaxScannerPath) {
        showError(prompts_, "The virus scanner's path is too long or holds a line break.     ");
        return;
    }
    choice_.path = *chosen;
}

bool ScanDialogRules::mayClose() {
    if (characterCount(choice_.parameters) <= kMaxParameters) return true;
    showError(prompts_, kParametersTooLong);
    return false;
}

void virusScanItem(ItemCommandContext& context, const ItemKey& key, ProgramStarter& starter,
                   const RunScanDialog& runDialog) {
    ListServices& services = context.services;
    voiceTip(services.folders, context.speech, kVirusScanTip);
    ScannerChoice remembered = readScannerChoice(services.folders);
    if (remembered.path.empty()) remembered.path = defaultScanner();
    ScanDialogRules rules(std::move(remembered), services.prompts);
    const bool scan = runDialog(rules, key.name);
    // This is written even when the dialog was cancelled, so a changed scanner or changed
    // parameters are kept either way.
    writeScannerChoice(services.folders, rules.choice());
    if (!scan) return;

    Prompts& prompts = services.prompts;
    const std::string fileName = shortName(key.name);
    const std::string workFile = services.folders.temp() + fileName;
    ensureFolder(services.folders.temp());
    // Temp is made to exist and then emptied, so the work file is the only thing in it.
    emptyFolder(services.folders.temp());
    // A stored name ending in a separator, or "." or "..", names no file in Temp.
    const bool named = !fileName.empty() && fileName != "." && fileName != "..";
    services.progress.setWaitCursor(true);
    // The write runs only for a usable name, and its flags ask for owner-only access and failure
    // on missing folders.
    const bool written = named && writeItemToFile(context.state.vault.connection.get(), key, workFile, services.progress,
                                                  MissingFolders::Fail, FileAccess::OwnerOnly);
    services.progress.setWaitCursor(false);
    if (!written) {
        showError(prompts, "Unable to extract: " + fileName + ".     ");
        return;
    }
    const std::string scanner = rules.choice().path;
    // A stale or foreign path must be told, not silently "started".
    if (!isRunnableFile(scanner)) {
        showError(prompts, notStarted(scanner));
        return;
    }
    // fileName and scanner are captured by value, so the callback does not rely on this function's
    // locals; prompts is a reference and must outlive the run.
    starter.start(scannerArguments(rules.choice(), workFile), [&prompts, fileName, scanner](const ProgramEnd& end) {
        if (!end.started) {
            showError(prompts, notStarted(scanner));
            return;
        }
        // The icons follow the same exit codes as scanResultText: 0 is information, 1 is a
        // warning, and any other code is an error.
        const Icon icon = end.exitCode == 0 ? Icon::Information : end.exitCode == 1 ? Icon::Warning : Icon::Error;
        prompts.message(icon, scanResultText(fileName, end), kProgramTitle);
    });
}

}  // namespace arkelon
