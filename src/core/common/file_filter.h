#pragma once
// File dialog filters are written once, in the form "Vault, Zip (*.ddb,*.zip)|*.ddb; *.zip||":
// pairs of a label and its patterns, each ended by "|", the list ended by an empty label.
// Every dialog reads them through these rules.
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

struct FileFilter {
    std::string label;
    std::vector<std::string> patterns;
};

// The choices in order; "*.*" becomes "*", which matches names without a dot too.
std::vector<FileFilter> parseFileFilters(std::string_view text);

// "Vault, Zip (*.ddb *.zip)": the label with the patterns the dialog really applies, in place
// of the parentheses the label may carry.
std::string nameFilterText(const FileFilter& filter);

// "ddb" for a filter of "*.ddb" alone; empty when it has several patterns or no concrete one.
std::string impliedExtension(const FileFilter& filter);

// The path with the filter's one extension added when its file name has no extension.
std::string withImpliedExtension(std::string_view path, const FileFilter& filter);

}  // namespace arkelon
