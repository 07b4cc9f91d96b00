// Find as you type over 100,000 items: per keystroke from the window's cache, and the one
// content-free read of the vault that stands in when the cache is not whole.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/find_item.h"
#include "app/main_state.h"
#include "core/ports/console_prompts.h"
#include "core/ports/progress.h"
#include "core/settings/program_folders.h"
#include "core/store/item_queries.h"
#include "support/bench_timer.h"
#include "support/vault_builder.h"

using namespace arkelon;

namespace {

// Fifteen texts, matching the divisor of 15 used for the per-keystroke figure.
void typing(FindItemRules& rules) {
    // A word typed, a letter taken back and another typed, then the text replaced in the middle.
    for (const char* text : {"f", "fi", "fil", "file", "file9", "file97", "file9", "file98", "de", "des", "descr",
                             "urg", "Urgent", "xq", "xqz"})
        rules.textChanged(text);
}

// The list is loaded once, untimed, so the cache is filled before findableItems builds the search
// items from it. The rules then work only on those items, and the direct vault read at the end is
// timed on its own.
void measure(const std::string& vaultPath, const std::string& folder, const char* label) {
    ProgramFolders folders(folder + "/Arkelon");
    MainState state;
    state.vault.path = vaultPath;
    VaultHooks hooks;
    ConsolePrompts prompts;
    NullProgress progress;
    ListServices services{state.vault, prompts, progress, folders, hooks, {}, state.filters};
    state.list.loadVault(services);
    std::printf("== %s: %zu items cached\n", label, state.list.cache().size());
    std::vector<FoundItem> items;
    bench::timeRuns("  prepare from the cache", 5, [&] { items = findableItems(state); });
    FindItemRules rules(items, prompts);
    const double sequence = bench::timeRuns("  15 keystrokes", 10, [&] { typing(rules); });
    // The median of the fifteen-keystroke sequence divided by 15; for example, 30 ms prints 2.00
    // ms per keystroke.
    std::printf("  per keystroke: %.2f ms\n", sequence / 15);
    for (const char* text : {"fi", "file97", "urgent", "xq"}) {
        const std::string title = std::string("  search \"") + text + "\"";
        bench::timeRuns(title.c_str(), 10, [&] {
            // Clearing the text first makes every timed search start from an empty field, not from
            // the text left by the previous search.
            rules.textChanged("");
            rules.textChanged(text);
        });
    }
    size_t rows = 0;
    bench::timeRuns("  vault read without content", 3, [&] {
        // Reset inside the timed work, so the printed count is one read's rows and not the sum
        // over all runs.
        rows = 0;
        forEachFindableItem(state.vault.connection.get(), [&](const ItemRecord&) { ++rows; });
    });
    std::printf("  rows read: %zu\n", rows);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "bench-out";
    std::filesystem::create_directories(folder);
    // open_count.ddb is the same file name that the open-count and item-list benches use for their
    // 100,000-item vault.
    const std::string small = folder + "/open_count.ddb";
    const std::string large = folder + "/find_10k_items.ddb";
    bench::buildVault(small, 100000);
    // The third argument sets the bytes per item: 10,240 here, against the builder's default for
    // the small vault.
    bench::buildVault(large, 100000, 10240);
    measure(small, folder, "100,000 items of 600 bytes");
    measure(large, folder, "100,000 items of 10 KB");
    return 0;
}
