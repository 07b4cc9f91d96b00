// The window's open and show of a big vault, plain and secure: open with the change log's
// work left out, list load with progress, categories and count, as when a vault is opened.
// The vault holds `items` items of `bytes` bytes each (default 100,000 of 100,000 bytes: 10 GB
// on disk, so make room and delete bench-out/big-* afterwards). Reports the one-time cost of
// the metadata index at the first writable open and, for comparison, a read-only open that
// lists without it; "warm" as a fourth argument times the warm opens alone.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/item_list.h"
#include "core/crypto/cipher_vfs.h"
#include "core/crypto/vault_encryption.h"
#include "core/ports/console_prompts.h"
#include "core/ports/progress.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"
#include "support/bench_timer.h"
#include "support/vault_builder.h"

using namespace arkelon;
namespace fs = std::filesystem;

namespace {

const std::string kKey = "big-vault-bench-key";

struct Harness {
    Harness(const std::string& vaultPath, const std::string& folder) : folders(folder + "/Arkelon") {
        vault.path = vaultPath;
        hooks.openSecure = [this](OpenVault& opened) {
            return openSecureVault(opened, kKey, progress, [](const Reason&) { return false; });
        };
    }
    // Open and show as the window does it, then close again.
    size_t openAndShow(const std::string& path) {
        vault.path = path;
        list.loadVault(services);
        list.refillCategories(vault.connection.get());
        list.count(vault.connection.get());
        const size_t rows = list.rows().size();
        closeVault(vault, hooks);
        if (vault.secure) forgetVaultKey(vault);
        return rows;
    }
    ProgramFolders folders;
    OpenVault vault;
    VaultHooks hooks;
    ConsolePrompts prompts;
    NullProgress progress;
    std::vector<std::string> filters;
    ListServices services{vault, prompts, progress, folders, hooks, {}, filters};
    ItemList list;
};

double gigabytes(const std::string& path) { return static_cast<double>(fs::file_size(path)) / 1e9; }

void measure(const char* kind, const std::string& path, const std::string& folder, bool warmOnly) {
    Harness h(path, folder);
    std::printf("== %s vault: %.2f GB\n", kind, gigabytes(path));
    size_t rows = 0;
    if (warmOnly) {
        bench::timeRuns("open and show", 5, [&] { rows = h.openAndShow(path); });
        std::printf("  rows: %zu\n", rows);
        return;
    }
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    bench::Stopwatch readOnly;
    rows = h.openAndShow(path);
    std::printf("read-only, without the index:       %9.0f ms  (%zu rows)\n", readOnly.ms(), rows);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    bench::Stopwatch first;
    rows = h.openAndShow(path);
    std::printf("first writable open, builds it:     %9.0f ms  (%zu rows, now %.2f GB)\n", first.ms(), rows,
                gigabytes(path));
    bench::timeRuns("open and show", 5, [&] { rows = h.openAndShow(path); });
    std::printf("  rows: %zu\n", rows);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "bench-out";
    const int items = argc > 2 ? std::atoi(argv[2]) : 100000;
    const size_t bytes = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 100000;
    const bool warmOnly = argc > 4 && std::string(argv[4]) == "warm";
    fs::create_directories(folder);
    const std::string plain = folder + "/big-plain.ddb";
    const std::string secure = folder + "/big-secure.ddb";
    bench::Stopwatch build;
    bench::buildVault(plain, items, bytes);
    if (!fs::exists(secure + "s")) {
        fs::copy_file(plain, secure);
        NullProgress progress;
        if (!encryptVaultFile(secure, kKey, progress)) std::printf("encryption failed\n");
    }
    std::printf("built in %.0f s\n", build.ms() / 1000);
    std::fflush(stdout);
    measure("plain", plain, folder, warmOnly);
    measure("secure", secure + "s", folder, warmOnly);
    return 0;
}
