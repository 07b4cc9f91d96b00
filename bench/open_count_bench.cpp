// Opens a vault of 100,000 items, counts them and reads the statistics, as the main window
// does when it opens a vault and when the user asks for its details.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/ports/progress.h"
#include "core/store/open_vault.h"
#include "core/store/vault_queries.h"
#include "support/bench_timer.h"
#include "support/vault_builder.h"

using namespace arkelon;


int main(int argc, char** argv) {
    // Unlike the other benches, the item count comes first here and the folder second.
    const int items = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string folder = argc > 2 ? argv[2] : "bench-out";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/open_count.ddb";
    bench::buildVault(path, items);
    // The size is divided by 1048576, so the figure is in MiB.
    std::printf("vault: %s, %.1f MB\n", path.c_str(), static_cast<double>(std::filesystem::file_size(path)) / 1048576.0);

    NullProgress progress;
    VaultHooks hooks;
    int count = 0;
    std::string ratio;
    // Each run opens the vault afresh, so the time includes the full open as well as the count.
    bench::timeRuns("open + count", 5, [&] {
        OpenVault vault;
        vault.path = path;
        if (!openVaultFull(vault, progress, hooks)) std::exit(1);
        count = countItems(vault.connection.get());
        closeVault(vault, hooks);
    });
    // `count` is overwritten here, so the last line prints this category count, not the total.
    bench::timeRuns("count of one category", 5, [&] {
        OpenVault vault;
        vault.path = path;
        openVaultFull(vault, progress, hooks);
        count = countItemsOfCategory(vault.connection.get(), "Work");
    });
    bench::timeRuns("statistics", 5, [&] {
        OpenVault vault;
        vault.path = path;
        openVaultFull(vault, progress, hooks);
        // The fourth entry of the statistics is kept as a string and printed at the end.
        ratio = (*vaultStatistics(vault.connection.get()))[3];
    });
    std::printf("last count: %d; %s\n", count, ratio.c_str());
    return 0;
}
