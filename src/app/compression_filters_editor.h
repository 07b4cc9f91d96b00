#pragma once
// The rules of the Compression Filters dialog: what it shows, how the typed text is parsed,
// and what Save does to filter.ini.
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

class ProgramFolders;
class Prompts;

inline constexpr std::string_view kFilterFormatHint = "Format: ext,ext,ext";

// The typed text as a list, or the first complaint about it.
struct ParsedFilters {
    std::vector<std::string> filters;
    std::string error;  // empty when the text was accepted
};

ParsedFilters parseFilterText(std::string_view text);

class CompressionFiltersEditor {
public:
    // Loads filter.ini; the box starts checked when it held accepted entries.
    explicit CompressionFiltersEditor(const ProgramFolders& folders);

    bool ownTypesChecked() const { return checked_; }
    void setOwnTypesChecked(bool checked) { checked_ = checked; }
    // Every entry followed by ",".
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    std::string_view hint() const { return checked_ ? kFilterFormatHint : std::string_view(); }
    const std::vector<std::string>& filters() const { return filters_; }

    // Checks the text and writes filter.ini (or deletes it when no text is kept). False, after
    // showing why, when the dialog has to stay open.
    bool save(Prompts& prompts);

private:
    const ProgramFolders& folders_;
    std::vector<std::string> filters_;
    std::string text_;
    bool checked_ = false;
};

}  // namespace arkelon
