/*
 * Lists a vault's items on standard output, as JSON when the json option is set and otherwise as
 * an aligned text table. runList opens the vault and reads every item's details before it asks
 * whether another process holds the vault. If another process does, nothing is printed and the
 * context's in-use exit code is returned. Both printers build their whole text first and write it
 * in one call.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/cli_text.h"
#include "core/common/size_text.h"
#include "core/pack/packing.h"
#include "core/store/item_queries.h"

namespace arkelon::cli {

namespace {

using ListedItem = ItemRecord;

// The first object follows a bare newline and each later one follows ",\n". For two items this
// gives "[\n  {...},\n  {...}\n]\n"; with no items it prints "[]\n". "file" is the short form of
// the stored name.
void printJson(const std::vector<ListedItem>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        const ListedItem& item = items[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"name\": " + jsonText(item.name) + ", \"file\": " + jsonText(shortName(item.name)) +
               ", \"revision\": " + std::to_string(item.revision) + ", \"date\": " + jsonText(item.date) +
               ", \"size\": " + std::to_string(item.regsize) + ", \"category\": " + jsonText(item.category) +
               ", \"description\": " + jsonText(item.description) + ", \"label\": " + jsonText(item.label) +
               ", \"checksum\": " + jsonText(item.checksum) + ", \"type\": " + jsonText(item.type) + "}";
    }
    out += items.empty() ? "]\n" : "\n]\n";
    std::fputs(out.c_str(), stdout);
}

void printTable(const std::vector<ListedItem>& items) {
    // The header row is the first row of cells, so it also counts toward each column's width.
    std::vector<std::vector<std::string>> cells{{"REVISION", "SIZE", "DATE", "CATEGORY", "DESCRIPTION", "NAME"}};
    for (const ListedItem& item : items)
        cells.push_back({std::to_string(item.revision), sizeText(item.regsize),
                         cellText(item.date), cellText(item.category), cellText(item.description),
                         cellText(item.name)});
    // Each width is the longest text in that column, header included.
    std::vector<size_t> widths(cells.front().size(), 0);
    for (const auto& row : cells)
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    for (const auto& row : cells) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // Every column but the last is padded to its width plus two spaces. For example, under
            // REVISION (width 8) a cell "12" gets 8 - 2 + 2 = 8 spaces.
            if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size() + 2, ' ');
        }
        std::puts(line.c_str());
    }
}

}  // namespace

int runList(CliContext& context) {
    if (!context.openVault()) return kExitItemsFailed;
    const std::vector<ListedItem> items = readItemDetails(context.db());
    // The details are already read at this point, but they are dropped when the vault turns out to
    // be held elsewhere.
    if (context.vaultHeldElsewhere()) return context.vaultInUse();
    if (context.options().json)
        printJson(items);
    else
        printTable(items);
    return kExitOk;
}

}  // namespace arkelon::cli
