/*
 * Checks how dialog filter strings, made of label and pattern pairs ended by "||", are turned into
 * name-filter text and an implied extension, and how a saved path is given that extension. Each
 * parsed filter goes through nameFilterText and impliedExtension in parse order, so the expected
 * lists line up one entry per filter.
 */
#include "core/common/file_filter.h"

#include <gtest/gtest.h>

namespace arkelon {
namespace {

struct TranslationCase {
    const char* filter;
    std::vector<std::string> nameFilters;
    std::vector<std::string> extensions;
};

TEST(FileFilter, DialogFiltersBecomeNameFiltersWithTheirPatterns) {
    // An extension is implied only by a single plain "*.ext" pattern: several patterns, "*.*", "*"
    // or a wildcard inside the extension imply "". Commas in a label's list become spaces, a label
    // without a list gets one made from its patterns, and an empty string gives no filters.
    const TranslationCase cases[] = {
        {"Vault (*.ddb)|*.ddb||", {"Vault (*.ddb)"}, {"ddb"}},
        {"Zip Archive (*.zip)|*.zip||", {"Zip Archive (*.zip)"}, {"zip"}},
        {"Vault, Zip, Rar (*.ddb,*.ddbs,*.zip,*.rar)|*.ddb; *.ddbs; *.zip; *.rar||",
         {"Vault, Zip, Rar (*.ddb *.ddbs *.zip *.rar)"},
         {""}},
        {"Vault (*.ddb,*.ddbs)|*.ddb; *.ddbs||", {"Vault (*.ddb *.ddbs)"}, {""}},
        // "*.*" would miss names without a dot.
        {"Files (*.*)|*.*||", {"Files (*)"}, {""}},
        {"Virus Scanner (*)|*||", {"Virus Scanner (*)"}, {""}},
        {"File (*.txt)|*.txt||", {"File (*.txt)"}, {"txt"}},
        {"Vault (*.ddb)|*.ddb|Zip Archive (*.zip)|*.zip||", {"Vault (*.ddb)", "Zip Archive (*.zip)"}, {"ddb", "zip"}},
        // A label without its own pattern list, a missing end and a missing pattern part.
        {"Pictures|*.jpg;*.png||", {"Pictures (*.jpg *.png)"}, {""}},
        {"Vault (*.ddb)|*.ddb", {"Vault (*.ddb)"}, {"ddb"}},
        {"Anything", {"Anything (*)"}, {""}},
        {"Odd (*.d?b)|*.d?b||", {"Odd (*.d?b)"}, {""}},
        {"", {}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.filter);
        // Filters come back in the order they appear in the string.
        const std::vector<FileFilter> filters = parseFileFilters(each.filter);
        std::vector<std::string> names;
        std::vector<std::string> extensions;
        for (const FileFilter& filter : filters) {
            names.push_back(nameFilterText(filter));
            extensions.push_back(impliedExtension(filter));
        }
        EXPECT_EQ(names, each.nameFilters);
        EXPECT_EQ(extensions, each.extensions);
    }
}

TEST(FileFilter, ANameWithoutExtensionGetsTheOneTheFilterImplies) {
    // Only the first filter of each string is used.
    const FileFilter vault = parseFileFilters("Vault (*.ddb)|*.ddb||").front();
    const FileFilter several = parseFileFilters("Vault (*.ddb,*.ddbs)|*.ddb; *.ddbs||").front();
    const FileFilter any = parseFileFilters("Files (*.*)|*.*||").front();
    // An extension already there, in any case or of another kind, is kept; only a bare file name
    // is given one, and a path ending in a slash is left alone.
    const struct {
        const char* path;
        // The reference binds to the filters above, which outlive the loop.
        const FileFilter& filter;
        const char* saved;
    } cases[] = {
        {"/home/u/shared2", vault, "/home/u/shared2.ddb"},
        {"/home/u/shared2.ddb", vault, "/home/u/shared2.ddb"},
        {"/home/u/shared2.DDB", vault, "/home/u/shared2.DDB"},
        // An extension the user typed is kept, whatever the filter says.
        {"/home/u/notes.txt", vault, "/home/u/notes.txt"},
        // A dot in a folder name is not the file's extension.
        {"/home/u.old/shared2", vault, "/home/u.old/shared2.ddb"},
        {"/home/u/shared2", several, "/home/u/shared2"},
        {"/home/u/shared2", any, "/home/u/shared2"},
        {"/home/u/", vault, "/home/u/"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path);
        EXPECT_EQ(withImpliedExtension(each.path, each.filter), each.saved);
    }
}

}  // namespace
}  // namespace arkelon
