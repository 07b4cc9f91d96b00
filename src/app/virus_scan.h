#pragma once
// Virus scan of one vault item: the scanner chosen once and remembered in vscan.ini, the item
// written to a work file in Temp and handed to the scanner as one argument after its
// parameters, and the scanner's verdict by its exit code shown when it ends.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/program_starter.h"

namespace arkelon {

class ProgramFolders;
class Prompts;
struct ItemCommandContext;
struct ItemKey;

inline constexpr const char* kVirusScanTip =
    "This should be used to verify that your vault item is virus free. External VirusScan application is required.";
inline constexpr const char* kParametersTooLong =
    "Virus Scanner parameters are too long. Max size is 100 characters.    ";
inline constexpr size_t kMaxParameters = 100;
inline constexpr size_t kMaxScannerPath = 1000;

struct ScannerChoice {
    std::string path;
    std::string parameters;
};

// vscan.ini, read line by line whole: a cut line would name a different program.
ScannerChoice readScannerChoice(const ProgramFolders& folders);
bool writeScannerChoice(const ProgramFolders& folders, const ScannerChoice& choice);

// ClamAV's clamscan found on PATH: the scanner offered until one is chosen. Empty when none.
std::string defaultScanner();

// Blanks separate words and double quotes group them; nothing else has a meaning.
std::vector<std::string> splitParameters(std::string_view parameters);

// The scanner, its parameters, then the work file as one word.
std::vector<std::string> scannerArguments(const ScannerChoice& choice, const std::string& workFile);

// What the user is told when the scanner ended (exit codes 0 clean, 1 found, else failed, as
// ClamAV-style scanners use them).
std::string scanResultText(const std::string& fileName, const ProgramEnd& end);

// The Scan For Viruses dialog without widgets.
class ScanDialogRules {
public:
    ScanDialogRules(ScannerChoice choice, Prompts& prompts) : choice_(std::move(choice)), prompts_(prompts) {}
    const ScannerChoice& choice() const { return choice_; }
    void setParameters(std::string parameters) { choice_.parameters = std::move(parameters); }
    bool scanEnabled() const { return !choice_.path.empty(); }
    // Asks for a scanner program; cancelling keeps the old one.
    void change(const ProgramFolders& folders);
    // Scan and Cancel: false (after the message) while the parameters are too long.
    bool mayClose();

private:
    ScannerChoice choice_;
    Prompts& prompts_;
};

// Runs the dialog: true when it ended with Scan. The choice as it stands is taken back.
using RunScanDialog = std::function<bool(ScanDialogRules& rules, const std::string& itemName)>;

// The Edit dialog's virus-scan action for the item `key`.
void virusScanItem(ItemCommandContext& context, const ItemKey& key, ProgramStarter& starter,
                   const RunScanDialog& runDialog);

}  // namespace arkelon
