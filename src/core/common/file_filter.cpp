/*
 * Turns the dialog filter text into label-and-patterns entries, then derives from one entry the
 * text a dialog shows and the extension given to a typed name. parseFileFilters cuts the text at
 * "|" and hands each patterns part to patternsOf, which cuts it at ";"; the other functions read
 * only the parsed FileFilter.
 */
#include "core/common/file_filter.h"

#include <algorithm>

#include "core/common/path_rules.h"

namespace arkelon {

namespace {

// Trims spaces only; tabs stay.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::vector<std::string> patternsOf(std::string_view text) {
    std::vector<std::string> patterns;
    size_t at = 0;
    // Runs once past the last ";" so the final piece is kept: "*.ddb; *.zip" gives "*.ddb" and "
    // *.zip", trimmed to "*.zip".
    while (at <= text.size()) {
        const size_t end = std::min(text.find(';', at), text.size());
        const std::string_view pattern = trimmed(text.substr(at, end - at));
        if (!pattern.empty()) patterns.emplace_back(pattern == "*.*" ? "*" : pattern);
        at = end + 1;
    }
    // An empty or blank patterns part, as a label with no "|" after it also gets, matches
    // everything.
    if (patterns.empty()) patterns.emplace_back("*");
    return patterns;
}

}  // namespace

std::vector<FileFilter> parseFileFilters(std::string_view text) {
    std::vector<FileFilter> filters;
    while (!text.empty()) {
        const size_t labelEnd = text.find('|');
        const std::string_view label = text.substr(0, labelEnd);
        // The empty label before the closing "|" ends the list; any text after it is ignored.
        if (label.empty()) break;
        std::string_view patterns;
        if (labelEnd != std::string_view::npos) {
            text.remove_prefix(labelEnd + 1);
            const size_t patternsEnd = text.find('|');
            patterns = text.substr(0, patternsEnd);
            text.remove_prefix(patternsEnd == std::string_view::npos ? text.size() : patternsEnd + 1);
        } else {
            text = {};
        }
        filters.push_back({std::string(trimmed(label)), patternsOf(patterns)});
    }
    return filters;
}

std::string nameFilterText(const FileFilter& filter) {
    std::string_view label = filter.label;
    if (label.ends_with(')')) {
        // Only a trailing parenthesised part is dropped: "Vault, Zip (*.ddb,*.zip)" becomes
        // "Vault, Zip (*.ddb *.zip)".
        if (const size_t open = label.rfind('('); open != std::string_view::npos) label = trimmed(label.substr(0, open));
    }
    std::string text(label);
    text += label.empty() ? "(" : " (";
    for (size_t i = 0; i < filter.patterns.size(); ++i) text += (i ? " " : "") + filter.patterns[i];
    return text + ")";
}

std::string impliedExtension(const FileFilter& filter) {
    if (filter.patterns.size() != 1) return {};
    const std::string_view pattern = filter.patterns.front();
    if (!pattern.starts_with("*.")) return {};
    const std::string_view extension = pattern.substr(2);
    // A wildcard, dot or slash leaves no single concrete extension: "*.tar.gz" and "*.d?b" give
    // empty.
    if (extension.empty() || extension.find_first_of("*?[]./") != std::string_view::npos) return {};
    return std::string(extension);
}

std::string withImpliedExtension(std::string_view path, const FileFilter& filter) {
    const std::string extension = impliedExtension(filter);
    const std::string_view name = fileNamePart(path);
    // Any dot in the name, or no name at all, keeps the path: "out" becomes "out.ddb", "out.old"
    // stays.
    if (extension.empty() || name.empty() || name.find('.') != std::string_view::npos) return std::string(path);
    return std::string(path) + "." + extension;
}

}  // namespace arkelon
