/*
 * Runs verify. It opens the vault without adding the metadata index and runs verifyVault with a
 * job count, a progress callback and a cancel flag that is never set. It prints the report lines
 * and exits 1 unless the report is sound.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/ops/vault_verify.h"

namespace arkelon::cli {

int runVerify(CliContext& context) {
    // A check leaves the vault as it was, even one made before the metadata index.
    context.vault().addIndex = false;
    if (!context.openVault()) return kExitItemsFailed;
    TerminalProgress& progress = context.progress();
    progress.showBar(true);
    // hardware_concurrency may return 0, so max keeps the default at one job or more.
    const VerifySettings settings{context.vaultPath(),
                                  context.options().jobs.value_or(std::max(1u, std::thread::hardware_concurrency()))};
    const std::atomic<bool> never{false};
    // Each call resets the range to the current total before moving the bar.
    const VerifyReport report = verifyVault(context.db(), settings, [&](size_t checked, size_t total) {
        progress.setRange(0, static_cast<int>(total));
        progress.setPosition(static_cast<int>(checked));
        progress.repaint();
    }, never);
    progress.showBar(false);
    // Checked after the run, so a vault found held gives the in-use result instead of a report.
    if (context.vaultHeldElsewhere()) return context.vaultInUse();
    for (const std::string& line : verifyReportLines(report)) std::puts(line.c_str());
    return report.sound() ? kExitOk : kExitItemsFailed;
}

}  // namespace arkelon::cli
