#pragma once
// The rules of the Advanced Options dialog: nine function-key choices, the talk switch and
// the VedidUvazi slider. The dialog shows this state and forwards the user's actions here.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace arkelon {

class ProgramFolders;
class Prompts;
class SoundSettings;
class Speech;

// Each choice is the key code of the function key that runs the same command.
enum class AdvancedChoice {
    None = -1,
    ScreenCapture = 113,       // F2
    Scan = 114,                // F3
    CompressionFilters = 115,  // F4
    Encryption = 116,          // F5
    ScheduleSync = 117,        // F6
    AddFolder = 118,           // F7
    ExportDetails = 119,       // F8
    ChangeLogs = 120,          // F9
    Import = 122,              // F11
};

struct AdvancedChoiceText {
    AdvancedChoice choice;
    std::string_view label;
    std::string_view tooltip;
    std::string_view tip;
};

// In the dialog's order.
extern const std::array<AdvancedChoiceText, 9> kAdvancedChoices;

inline constexpr std::string_view kClipboardEmptyText = "Your Clipboard is empty.      ";
inline constexpr std::string_view kAdjustVolumeText = "Do you want to adjust your sound volume?     ";
inline constexpr std::string_view kTalkEnabledText =
    "If you don't hear anything next time you click something, use Help, Troubleshooting.     \n"
    "If you don't have Text To Speach, then disable this option.     ";
inline constexpr std::string_view kSliderTip = "This should be used to adjust how many threads to use for VedidUvazi.";

// What the dialog needs from the rest of the program.
struct AdvancedOptionsServices {
    const ProgramFolders& folders;
    Prompts& prompts;
    Speech& speech;
    SoundSettings& soundSettings;
    std::function<bool()> clipboardHasImage;
};

// What the main window hands over: its vault, its VedidUvazi value and whether it holds a key.
struct AdvancedOptionsInput {
    std::string vaultPath;
    int boost = 1;
    bool keyHeld = false;
};

struct AdvancedOptionsResult {
    bool accepted = false;
    AdvancedChoice choice = AdvancedChoice::None;
    int boost = 1;
};

class AdvancedOptions {
public:
    AdvancedOptions(AdvancedOptionsServices services, AdvancedOptionsInput input);

    AdvancedChoice choice() const { return choice_; }
    bool talk() const { return talk_; }
    // A secure vault is open: encryption cannot be switched from here.
    bool encryptionAllowed() const { return !keyHeld_; }
    // The choice can be ticked now.
    bool available(AdvancedChoice choice) const {
        return choice != AdvancedChoice::Encryption || encryptionAllowed();
    }
    bool saveEnabled() const { return saveEnabled_; }
    int sliderPosition() const { return slider_; }
    // Set once the dialog should close.
    const std::optional<AdvancedOptionsResult>& result() const { return result_; }

    void choose(AdvancedChoice choice);
    void toggleTalk();
    // The slider follows the user's drag or keys; only a release counts as a setting.
    void moveSlider(int position);
    void releaseSlider();

    void save();
    void cancel();
    // The close box and Escape: nothing chosen, the VedidUvazi value as it was.
    void closeBox();

private:
    void takeChoiceBack();
    void finish(AdvancedOptionsResult result);

    AdvancedOptionsServices services_;
    std::string vaultPath_;
    int boost_;
    bool keyHeld_;
    AdvancedChoice choice_ = AdvancedChoice::None;
    bool talk_;
    bool saveEnabled_ = false;
    int slider_;
    std::optional<AdvancedOptionsResult> result_;
};

}  // namespace arkelon
