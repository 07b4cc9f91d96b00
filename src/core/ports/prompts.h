#pragma once
// Everything the program asks or tells the user goes through this seam, so that the logic
// runs the same under real dialogs and under a scripted double in tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

inline constexpr std::string_view kProgramTitle = "Arkelon";

enum class Icon { Error, Question, Information, Warning };
enum class Buttons { YesNo, YesNoCancel };
enum class Answer { Yes, No, Cancel };

// A file dialog's request. The filter lists label and patterns pairs, each ended by "|", e.g.
// "Vault (*.ddb,*.ddbs)|*.ddb; *.ddbs||" (core/common/file_filter.h reads it). A default name
// that is a pattern such as "*.ddb" only repeats the filter.
struct FileRequest {
    std::string title;
    std::string initialFolder;
    std::string filter;
    std::string defaultName;
};

// The one-line text entry: its mode decides the checks on Save and the masking.
enum class TextEntryMode { Description, Label, Password, Search };
// What a search looks in; chosen in the entry's list in search mode only.
enum class SearchField { Descriptions, FileNames, Labels };

struct TextEntryRequest {
    std::string caption;
    TextEntryMode mode = TextEntryMode::Description;
    std::string initialText;
    SearchField searchField = SearchField::Descriptions;  // preselected in search mode
};

struct EnteredText {
    std::string text;
    SearchField searchField = SearchField::Descriptions;
};

// The category chooser's outcome. Additions and removals reach the vault at once, so
// tableChanged holds even when the user cancels.
struct CategoryChoice {
    bool chosen = false;
    std::string category;
    bool tableChanged = false;
};

// The category table behind the chooser; each change reaches the vault at once.
class CategoryEdits {
public:
    virtual ~CategoryEdits() = default;
    virtual bool contains(std::string_view name) = 0;
    // True when the name was stored.
    virtual bool add(std::string_view name) = 0;
    // True while stored items are filed under the name.
    virtual bool inUse(std::string_view name) = 0;
    // True when the name was removed.
    virtual bool remove(std::string_view name) = 0;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // A box with an OK button.
    virtual void message(Icon icon, std::string_view text, std::string_view title) = 0;
    virtual Answer ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) = 0;

    // Empty when the user cancels.
    virtual std::optional<std::string> chooseOpenFile(const FileRequest& request) = 0;
    virtual std::vector<std::string> chooseOpenFiles(const FileRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileRequest& request) = 0;
    virtual std::optional<std::string> chooseFolder(const FileRequest& request) = 0;

    // Empty when the user cancels; otherwise a text that passed the mode's checks.
    virtual std::optional<EnteredText> enterText(const TextEntryRequest& request) = 0;
    // The vault's `categories`, with the row named `preselect` current; adds and removes
    // categories through `edits` as the user asks.
    virtual CategoryChoice chooseCategory(const std::vector<std::string>& categories, std::string_view preselect,
                                          CategoryEdits& edits) = 0;
};

inline void showError(Prompts& prompts, std::string_view text, std::string_view title = kProgramTitle) {
    prompts.message(Icon::Error, text, title);
}

inline void showInformation(Prompts& prompts, std::string_view text, std::string_view title = kProgramTitle) {
    prompts.message(Icon::Information, text, title);
}

inline bool askYesNo(Prompts& prompts, std::string_view text, std::string_view title = kProgramTitle) {
    return prompts.ask(Buttons::YesNo, Icon::Question, text, title) == Answer::Yes;
}

}  // namespace arkelon
