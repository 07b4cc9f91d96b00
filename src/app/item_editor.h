#pragma once
// The Edit Vault Item and Edit Vault Items windows as plain state: what they show, which
// buttons answer, and the choice they close with. The windows themselves only render this.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

class Prompts;

// What the single-item window closed with; the numbers are the window's own.
enum class EditChoice {
    None = 0,
    Category = 1,
    Description = 2,
    OpenForEditing = 3,
    Shortcut = 4,
    SyncLocation = 5,
    Email = 6,
    Upload = 7,
    VirusScan = 8,
    Label = 9
};

struct EditButton {
    int id;
    const char* caption;
    const char* tooltip;
    EditChoice choice;
    const char* tip;
};

// The window's buttons in the order they are laid out.
extern const std::array<EditButton, 9> kEditButtons;

// The fields of one item as the window shows them, each in full.
struct ItemEditView {
    std::string caption;
    std::string description;
    std::string category;
    std::string label;
    std::string location;
    std::string sizeSummary;
};

// Longer texts than this get a View button beside their field.
inline constexpr size_t kViewButtonThreshold = 80;
bool needsViewButton(std::string_view text);

// "Vault Item:  name   Revision:  n   Type:  type name", the name cut at 60 characters.
std::string editItemCaption(std::string_view shortName, int64_t revision, std::string_view typeName);

// The sizes line of the "Vault Item" field; empty unless both sizes are above 0.
std::string sizeSummary(int64_t size, int64_t regsize, std::string_view shortName,
                        const std::vector<std::string>& userFilters);

class ItemEditor {
public:
    // `available` lists the choices whose actions exist; the other buttons stay disabled.
    ItemEditor(ItemEditView view, std::vector<EditChoice> available, std::function<void(std::string_view)> tip);

    const ItemEditView& view() const { return view_; }
    bool descriptionViewVisible() const { return needsViewButton(view_.description); }
    bool locationViewVisible() const { return needsViewButton(view_.location); }
    bool enabled(EditChoice choice) const;

    // A button of kEditButtons: speaks its tip and records its choice. False for a disabled
    // one, which leaves the window open.
    bool press(EditChoice choice);
    EditChoice choice() const { return choice_; }

    // The View buttons show the whole text.
    void viewDescription(Prompts& prompts) const;
    void viewLocation(Prompts& prompts) const;

private:
    ItemEditView view_;
    std::vector<EditChoice> available_;
    std::function<void(std::string_view)> tip_;
    EditChoice choice_ = EditChoice::None;
};

// The ticked boxes of the multiple edit window.
struct MultipleEditChoice {
    bool descriptions = false;
    bool categories = false;
    bool labels = false;
};

// Where the edit command shows its two windows.
class EditDialogs {
public:
    virtual ~EditDialogs() = default;
    virtual EditChoice editItem(const ItemEditView& view, const std::vector<EditChoice>& available) = 0;
    // Empty when cancelled.
    virtual std::optional<MultipleEditChoice> editItems() = 0;
};

}  // namespace arkelon
