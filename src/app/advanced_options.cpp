/*
 * Keeps the state of the Advanced Options dialog: the ticked function-key choice, the talk switch,
 * and the slider. choose, toggleTalk, moveSlider, and releaseSlider change this state until save,
 * cancel, or closeBox pass a result to finish. Once a result is set, each action returns early or
 * is dropped by finish, so the first result is the one the dialog sees.
 */
#include "app/advanced_options.h"

#include <algorithm>

#include "app/encryption_choice.h"
#include "app/voice_tip.h"
#include "core/ports/prompts.h"
#include "core/ports/sound_settings.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

// The array order is the dialog's order; lookups go by `choice`, not by index.
const std::array<AdvancedChoiceText, 9> kAdvancedChoices{{
    {AdvancedChoice::ScreenCapture, "F&2 - Screen Capture Into Vault", "add current screen capture into vault",
     "This should be used to put any image from your Clipboard directly into your vault."},
    {AdvancedChoice::Scan, "F&3 - Scan Directly Into Vault", "scan from your scanner directly into vault",
     "This should be used to scan any image from your Scanner directly into your vault."},
    {AdvancedChoice::CompressionFilters, "F&4 - Compression Filters", "adjust your compression filters",
     "This should be used to add file types you do not want to be compressed."},
    {AdvancedChoice::Encryption, "F&5 - Turn Encryption On/Off", "turn vault encryption on",
     "This should be used to change your vault security settings."},
    {AdvancedChoice::ScheduleSync, "F&6 - Schedule Synchronize", "schedule daily automatic synchronization",
     "This should be used to set date and time when your current vault should be synchronized."},
    {AdvancedChoice::AddFolder, "F&7 - Add Folder To Vault", "add folders and subfolders in one load",
     "This should be used to add a folder with all its files to your vault excluding any subfolders."},
    {AdvancedChoice::ExportDetails, "F&8 - Export Vault Details", "view vault items details",
     "This should be used to view details about all items in your vault."},
    {AdvancedChoice::ChangeLogs, "F&9 - Change Logs Settings", "enable change logs to track vault changes",
     "This should be used to view a chronological list of changes to your vault."},
    {AdvancedChoice::Import, "F&11 - Import Vault, Zip, Rar",
     "import items from another vault, rar or zip archive directly into vault",
     "This should be used to add items from another vault or zip or rar archive into your current vault."},
}};

namespace {

// Linear search over the nine entries; None or any value missing from the table gives nullptr.
const AdvancedChoiceText* textOf(AdvancedChoice choice) {
    const auto entry = std::find_if(kAdvancedChoices.begin(), kAdvancedChoices.end(),
                                    [choice](const AdvancedChoiceText& text) { return text.choice == choice; });
    return entry == kAdvancedChoices.end() ? nullptr : &*entry;
}

std::string_view tipOf(AdvancedChoice choice) {
    const AdvancedChoiceText* text = textOf(choice);
    // A choice without an entry gets an empty tip.
    return text ? text->tip : std::string_view();
}

int sliderValue(int boost) {
    // An out-of-range boost falls back to kMinBoost rather than being clamped, so a value above
    // kMaxBoost becomes the minimum; moveSlider clamps instead.
    return boost < settings::kMinBoost || boost > settings::kMaxBoost ? settings::kMinBoost : boost;
}

}  // namespace

// boost_ keeps the checked starting value for closeBox, while slider_ starts from it and follows
// the user's moves.
AdvancedOptions::AdvancedOptions(AdvancedOptionsServices services, AdvancedOptionsInput input)
    : services_(std::move(services)),
      vaultPath_(std::move(input.vaultPath)),
      boost_(sliderValue(input.boost)),
      keyHeld_(input.keyHeld),
      talk_(settings::readTalk(services_.folders)),
      slider_(boost_) {}

void AdvancedOptions::choose(AdvancedChoice choice) {
    // Encryption is ignored here while a key is held, because available() refuses it.
    if (result_ || choice == AdvancedChoice::None || !available(choice)) return;
    // The tip is spoken before the clipboard and encryption checks, so it is heard even when the
    // choice is then taken back.
    voiceTip(services_.folders, services_.speech, tipOf(choice));
    choice_ = choice;
    saveEnabled_ = true;
    // The choice and save are set first and undone on a failed check, leaving no choice ticked.
    if (choice == AdvancedChoice::ScreenCapture && !services_.clipboardHasImage()) {
        showError(services_.prompts, kClipboardEmptyText);
        takeChoiceBack();
    } else if (choice == AdvancedChoice::Encryption && !checkEncryptionChoice(vaultPath_, services_.prompts)) {
        takeChoiceBack();
    }
}

void AdvancedOptions::toggleTalk() {
    if (result_) return;
    // Each toggle is written to the settings at once, so cancel and closeBox do not undo it. Only
    // switching talk on asks about the volume and shows the hint.
    talk_ = !talk_;
    if (talk_) {
        if (askYesNo(services_.prompts, kAdjustVolumeText)) services_.soundSettings.open();
        showInformation(services_.prompts, kTalkEnabledText);
    }
    saveEnabled_ = true;
    settings::writeTalk(services_.folders, talk_);
}

void AdvancedOptions::moveSlider(int position) {
    if (result_) return;
    // Moving alone does not enable save.
    slider_ = std::clamp(position, settings::kMinBoost, settings::kMaxBoost);
}

void AdvancedOptions::releaseSlider() {
    if (result_) return;
    voiceTip(services_.folders, services_.speech, kSliderTip);
    saveEnabled_ = true;
}

void AdvancedOptions::save() {
    // Save does nothing until a valid choice, a talk toggle, or a slider release enabled it.
    if (saveEnabled_) finish({true, choice_, slider_});
}

void AdvancedOptions::cancel() { finish({false, AdvancedChoice::None, slider_}); }

// Cancel reports the slider's current position, while the close box reports the starting boost.
void AdvancedOptions::closeBox() { finish({false, AdvancedChoice::None, boost_}); }

void AdvancedOptions::takeChoiceBack() {
    choice_ = AdvancedChoice::None;
    // Save is disabled even if an earlier talk toggle or slider release had enabled it.
    saveEnabled_ = false;
}

void AdvancedOptions::finish(AdvancedOptionsResult result) {
    // Only the first result is kept; later calls change nothing.
    if (!result_) result_ = result;
}

}  // namespace arkelon
