/*
 * Handles the typed list of file extensions for filter.ini: parseFilterText splits and checks it,
 * and the editor applies it. The editor loads the stored filters into the text, tracks the check
 * box, and on save checks the text, then writes the parsed list or deletes the file.
 */
#include "app/compression_filters_editor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/pack/compression_filters.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

namespace {

constexpr size_t kMaxTextCharacters = 90;
constexpr std::string_view kFormatAdvice =
    "Proper Format: ext,ext,ext     \n2 or 3 or 4 letters maximum, comma after each extension.     ";

// Counts bytes that are not UTF-8 continuation bytes, so the 90 limit is in characters.
size_t characterCount(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// An empty text means the token was accepted; the parse loop relies on this.
std::string tokenError(std::string_view token) {
    switch (filterEntryFault(token)) {
    case FilterEntryFault::Length:
        return "Please verify extensions: 2 or 3 or 4 letters maximum, for each.     ";
    case FilterEntryFault::Character:
        return "Please verify extensions: only letters and numbers are allowed.     ";
    case FilterEntryFault::BuiltIn:
        return std::string(token) + " is a built-in filter.      ";
    case FilterEntryFault::None:
        break;
    }
    return {};
}

// Made writable first so a read-only file can be removed; neither call's result is checked.
void deleteFile(const std::string& path) {
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    ::unlink(path.c_str());
}

}  // namespace

ParsedFilters parseFilterText(std::string_view text) {
    // Periods and spaces are refused on the whole text before any splitting.
    if (text.find('.') != std::string_view::npos)
        return {{}, "Please verify extensions. No periods (.) allowed. " + std::string(kFormatAdvice)};
    if (text.find(' ') != std::string_view::npos)
        return {{}, "Please verify extensions. No spaces allowed. " + std::string(kFormatAdvice)};
    // One trailing comma is dropped: "zip,rar," becomes "zip,rar"; what is left must hold at least
    // 2 bytes, so "" and "a" are refused.
    if (!text.empty() && text.back() == ',') text.remove_suffix(1);
    if (text.size() < 2) return {{}, "Please verify extensions: 2 letters minimum for each.     "};
    ParsedFilters parsed;
    // Each token runs to the next comma: "zip,rar" yields "zip" then "rar"; the first faulty token
    // refuses the whole text.
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view token = text.substr(0, comma);
        if (std::string error = tokenError(token); !error.empty()) return {{}, std::move(error)};
        parsed.filters.emplace_back(token);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // Stops on a comma that ends the text.
        if (text.empty()) break;
    }
    return parsed;
}

CompressionFiltersEditor::CompressionFiltersEditor(const ProgramFolders& folders)
    : folders_(folders), filters_(loadFilters(folders)) {
    // Rebuilds the text with a comma after every entry; the box is checked only when filters were
    // loaded.
    for (const std::string& filter : filters_) text_ += filter + ",";
    checked_ = !text_.empty();
}

bool CompressionFiltersEditor::save(Prompts& prompts) {
    // The length is checked first, even when the box is unchecked.
    if (characterCount(text_) > kMaxTextCharacters) {
        showError(prompts, "Too many file extensions.     ");
        return false;
    }
    // An unchecked box keeps no text, which deletes filter.ini and clears the list.
    const std::string kept = checked_ ? text_ : std::string();
    if (checked_ && kept.empty()) {
        showError(prompts, "Please specify extensions. " + std::string(kFormatAdvice));
        return false;
    }
    if (kept.empty()) {
        deleteFile(folders_.file(settings::kFilterIni));
        filters_.clear();
    } else {
        ParsedFilters parsed = parseFilterText(kept);
        if (!parsed.error.empty()) {
            showError(prompts, parsed.error);
            return false;
        }
        filters_ = std::move(parsed.filters);
    }
    // Written in both branches, with an empty list after the file was deleted; the result is not
    // checked, so Save returns true regardless.
    settings::writeFilters(folders_, filters_);
    return true;
}

}  // namespace arkelon
