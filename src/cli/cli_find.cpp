/*
 * Searches the vault's findable items for a text of 2 to 90 characters. Every record becomes a
 * FoundItem for ItemSearch and, at the same index, a Hit holding the full stored name and numeric
 * revision. search returns matching indices into both lists. The matches are printed as a JSON
 * array with --json, otherwise as tab-separated lines.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/cli_text.h"
#include "core/ops/item_search.h"
#include "core/ops/search_criteria.h"
#include "core/pack/packing.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"

namespace arkelon::cli {

namespace {

// The upper limit the message at the length check states.
constexpr size_t kMaxFindText = 90;

// Keeps what FoundItem shows only shortened or as text: the full stored name and the revision as a
// number.
struct Hit {
    std::string name;
    int64_t revision = 0;
};

void printJson(const ItemSearch& search, const std::vector<Hit>& hits, const std::vector<size_t>& matches) {
    std::string out = "[";
    for (size_t i = 0; i < matches.size(); ++i) {
        const FoundItem& item = search.items()[matches[i]];
        const Hit& hit = hits[matches[i]];
        // The first entry gets a newline and each later one a comma and newline, so no trailing
        // comma is written.
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"name\": " + jsonText(hit.name) + ", \"file\": " + jsonText(item.fileName) +
               ", \"revision\": " + std::to_string(hit.revision) + ", \"description\": " + jsonText(item.description) +
               ", \"label\": " + jsonText(item.label) + ", \"category\": " + jsonText(item.category) + "}";
    }
    // No matches gives "[]" on one line.
    out += matches.empty() ? "]\n" : "\n]\n";
    std::fputs(out.c_str(), stdout);
}

// One line per hit: the result list's columns, then the stored name.
void printLines(const ItemSearch& search, const std::vector<Hit>& hits, const std::vector<size_t>& matches) {
    for (const size_t index : matches) {
        const FoundItem& item = search.items()[index];
        // FoundItem's revision is already text; the other fields go through cellText, and the last
        // column is the full stored name.
        const std::string line = cellText(item.fileName) + "\t" + cellText(item.description) + "\t" +
                                 cellText(item.label) + "\t" + cellText(item.category) + "\t" + item.revision + "\t" +
                                 cellText(hits[index].name);
        std::puts(line.c_str());
    }
}

}  // namespace

int runFind(CliContext& context) {
    const std::string& text = context.options().operands[1];
    // Counts characters, not bytes, for both limits.
    if (characterCount(text) < kMinSearchText) {
        tell("find: the text needs at least 2 characters.");
        return kExitUsage;
    }
    if (characterCount(text) > kMaxFindText) {
        tell("find: Max vault search string size is: 90 characters.");
        return kExitUsage;
    }
    if (!context.openVault()) return kExitItemsFailed;
    std::vector<FoundItem> items;
    std::vector<Hit> hits;
    forEachFindableItem(context.db(), [&](const ItemRecord& record) {
        // items and hits are pushed together so that an index means the same record in both.
        items.push_back({ItemKey{record.name, record.revision}.rowKey(), shortName(record.name), record.description,
                         record.label, record.category, std::to_string(record.revision)});
        hits.push_back({record.name, record.revision});
    });
    // A walk that gave up waiting on another program's lock ends as in use, and nothing is
    // printed.
    if (context.vaultHeldElsewhere()) return context.vaultInUse();
    ItemSearch search(std::move(items));
    // Indices into items and hits alike.
    const std::vector<size_t> matches = search.search(text);
    if (context.options().json)
        printJson(search, hits, matches);
    else
        printLines(search, hits, matches);
    return kExitOk;
}

}  // namespace arkelon::cli
