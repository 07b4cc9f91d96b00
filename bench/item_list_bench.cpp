// The item list: a full load of 70,000 items (as when a vault opens) and filter changes
// served from the cache of 100,000 items.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/item_list.h"
#include "core/ports/console_prompts.h"
#include "core/ports/progress.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"
#include "support/bench_timer.h"
#include "support/vault_builder.h"

using namespace arkelon;

namespace {

// ListServices holds references to the members declared above it. Members are built in declaration
// order, so `services` must stay last or it would refer to objects not yet constructed.
struct Harness {
    explicit Harness(const std::string& vaultPath, const std::string& folder)
        : folders(folder + "/Arkelon") {
        vault.path = vaultPath;
    }
    ProgramFolders folders;
    OpenVault vault;
    VaultHooks hooks;
    ConsolePrompts prompts;
    NullProgress progress;
    std::vector<std::string> filters;
    ListServices services{vault, prompts, progress, folders, hooks, {}, filters};
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "bench-out";
    std::filesystem::create_directories(folder);
    const std::string load70k = folder + "/list_70000.ddb";
    const std::string filter100k = folder + "/open_count.ddb";
    bench::buildVault(load70k, 70000);
    bench::buildVault(filter100k, 100000);

    {
        Harness h(load70k, folder);
        ItemList list;
        bench::timeRuns("full load, 70,000 items", 5, [&] {
            // Closing the connection before each reload makes every run a full load, as when a
            // vault opens, and not a reuse of the open connection.
            h.vault.connection.close();
            h.vault.path = load70k;
            list.loadVault(h.services);
        });
        // Rows after the last run.
        std::printf("  rows: %zu\n", list.rows().size());
    }
    {
        Harness h(filter100k, folder);
        ItemList list;
        // Loaded once, untimed, so the filter timings below are served from the cache.
        list.loadVault(h.services);
        bench::timeRuns("cached filter, descriptions", 10, [&] {
            // The printed row count shows how many of the cached items matched this text.
            list.applyFilter(h.services, FilterMode::Descriptions, "ription 97");
        });
        std::printf("  rows: %zu\n", list.rows().size());
        bench::timeRuns("cached filter, labels", 10, [&] { list.applyFilter(h.services, FilterMode::Labels, "URG"); });
        std::printf("  rows: %zu\n", list.rows().size());
        bench::timeRuns("category from cache", 10, [&] { list.showCategory(h.services, 0); });
        std::printf("  rows: %zu\n", list.rows().size());
    }
    return 0;
}
