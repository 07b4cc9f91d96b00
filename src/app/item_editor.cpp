/*
 * Builds the texts and the button logic of the item edit windows. The caption and size lines are
 * made from an item's stored values and go into an ItemEditView. ItemEditor holds that view
 * together with the choices that have actions. A press checks the choice against that list and
 * against kEditButtons, speaks the button's tip through the callback, and keeps the choice for the
 * window to read after it closes.
 */
#include "app/item_editor.h"

#include <algorithm>
#include <cstdio>

#include "core/common/size_text.h"
#include "core/pack/compression_filters.h"
#include "core/ports/prompts.h"

namespace arkelon {

// Laid out in this order. press finds a button by its choice, so each of the nine choices appears
// here once, and EditChoice::None has no button.
const std::array<EditButton, 9> kEditButtons = {{
    {1229, "Edit", "view and edit vault item", EditChoice::OpenForEditing,
     "This should be used to open and edit your vault item."},
    {1178, "Description", "change item description", EditChoice::Description,
     "This should be used to change your vault item description."},
    {1179, "Category", "change item category", EditChoice::Category,
     "This should be used to assign your vault item another category."},
    {1180, "Label", "change item label", EditChoice::Label,
     "This should be used to assign a label to your vault item. Labels help unify items across different "
     "categories."},
    {1181, "Sync", "change item sync location on your PC", EditChoice::SyncLocation,
     "This should be used to update your vault item synchronize location to another folder/file on your PC."},
    {1182, "Shortcut", "create item shortcut on your desktop", EditChoice::Shortcut,
     "This should be used to create a desktop shortcut to your vault item. Read Help for more details."},
    {1183, "Email", "email item as is, vault or zip archive", EditChoice::Email,
     "This should be used to email your vault item as a zip archive to anyone."},
    {1172, "Upload", "ftp item to another PC", EditChoice::Upload, "This should be used to ftp (upload) your vault item."},
    {1184, "Cancel", "scan for viruses with the Virus Scan of your choice", EditChoice::VirusScan,
     "This should be used to verify that your vault item is virus free. External VirusScan application is required."},
}};

namespace {

constexpr size_t kCaptionNameLimit = 60;

// Percentage saved by packing, rounded to a whole percent: size 250 of regsize 1000 gives 100 - 25
// = 75, so "75%". Equal sizes read "No" and a larger packed size reads "0%". sizeSummary only
// calls this with both sizes above 0, so there is no division by zero.
std::string packedText(int64_t size, int64_t regsize) {
    if (size == regsize) return "No";
    if (size >= regsize) return "0%";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f",
                  100.0 - static_cast<double>(size) * 100.0 / static_cast<double>(regsize));
    return std::string(text) + "%";
}

}  // namespace

bool needsViewButton(std::string_view text) { return text.size() > kViewButtonThreshold; }

std::string editItemCaption(std::string_view shortName, int64_t revision, std::string_view typeName) {
    // substr stops at the end of a shorter name, so names of up to 60 characters pass whole; a
    // 75-character name shows its first 60 characters and then "...".
    std::string name(shortName.substr(0, kCaptionNameLimit));
    if (shortName.size() > kCaptionNameLimit) name += "...";
    std::string caption = "Vault Item:  " + name + "   Revision:  " + std::to_string(revision);
    if (!typeName.empty()) caption += "   Type:  " + std::string(typeName);
    return caption;
}

std::string sizeSummary(int64_t size, int64_t regsize, std::string_view shortName,
                        const std::vector<std::string>& userFilters) {
    // The guard also keeps packedText from dividing by a zero regsize.
    if (size <= 0 || regsize <= 0) return {};
    return "Original File Size: " + sizeText(regsize) + "    Vault Item Size: " + sizeText(size) +
           "    Packed: " + packedText(size, regsize) + "    Arkelon Compressed: " +
           (isCompressible(shortName, userFilters) ? "Yes" : "No");
}

ItemEditor::ItemEditor(ItemEditView view, std::vector<EditChoice> available, std::function<void(std::string_view)> tip)
    : view_(std::move(view)), available_(std::move(available)), tip_(std::move(tip)) {}

bool ItemEditor::enabled(EditChoice choice) const {
    return std::find(available_.begin(), available_.end(), choice) != available_.end();
}

// The choice must be enabled and must also have a button. A choice listed in `available` but
// missing from kEditButtons, such as None, is refused as well. The tip is spoken before the choice
// is stored, and an empty tip callback just skips speaking.
bool ItemEditor::press(EditChoice choice) {
    if (!enabled(choice)) return false;
    const auto button = std::find_if(kEditButtons.begin(), kEditButtons.end(),
                                     [&](const EditButton& b) { return b.choice == choice; });
    if (button == kEditButtons.end()) return false;
    if (tip_) tip_(button->tip);
    choice_ = choice;
    return true;
}

// Both View buttons show the full field text in an information prompt, without cutting it.
void ItemEditor::viewDescription(Prompts& prompts) const { showInformation(prompts, view_.description); }

void ItemEditor::viewLocation(Prompts& prompts) const { showInformation(prompts, view_.location); }

}  // namespace arkelon
