// Opens a vault of 100,000 items, counts them and reads the statistics, as the main window
// does when it opens a vault and when the user asks for its details.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/bench_timer.h"
#include "ui/console_prompts.h"
#include "ui/progress.h"
#include "vault/open_vault.h"
#include "vault/vault_queries.h"
#include "vault/vault_template.h"

using namespace arkelon;

namespace {

void buildVault(const std::string& path, int items) {
    const auto bytes = vaultTemplate();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=0; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into vault values (?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    std::string content(600, 'c');
    for (int i = 0; i < items; ++i) {
        const std::string name = "/home/user/documents/folder" + std::to_string(i % 500) + "/file" + std::to_string(i) + ".txt";
        for (char& c : content) c = static_cast<char>('a' + (c + i) % 26);
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, "zip", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, static_cast<int>(content.size()));
        sqlite3_bind_text(insert, 4, "a description of the file", -1, SQLITE_STATIC);
        sqlite3_bind_blob(insert, 5, content.data(), static_cast<int>(content.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, "2026-12-16 10-00-00", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 7, 0);
        sqlite3_bind_text(insert, 8, i % 3 ? "Work" : "Home", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 9, "12345678", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 10, "no", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 11, "NONE", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 12, 2000 + i % 1000);
        sqlite3_bind_text(insert, 13, ("file" + std::to_string(i) + ".txt").c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    const int items = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string folder = argc > 2 ? argv[2] : "bench-out";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/open_count.ddb";
    if (!std::filesystem::exists(path)) buildVault(path, items);
    std::printf("vault: %s, %.1f MB\n", path.c_str(), static_cast<double>(std::filesystem::file_size(path)) / 1048576.0);

    ConsolePrompts prompts;
    NullProgress progress;
    VaultHooks hooks;
    int count = 0;
    std::string ratio;
    bench::timeRuns("open + count", 5, [&] {
        OpenVault vault;
        vault.path = path;
        if (!openVaultFull(vault, prompts, progress, hooks)) std::exit(1);
        count = countItems(vault.connection.get());
        closeVault(vault, hooks);
    });
    bench::timeRuns("count of one category", 5, [&] {
        OpenVault vault;
        vault.path = path;
        openVaultFull(vault, prompts, progress, hooks);
        count = countItemsOfCategory(vault.connection.get(), "Work");
    });
    bench::timeRuns("statistics", 5, [&] {
        OpenVault vault;
        vault.path = path;
        openVaultFull(vault, prompts, progress, hooks);
        ratio = (*vaultStatistics(vault.connection.get()))[3];
    });
    std::printf("last count: %d; %s\n", count, ratio.c_str());
    return 0;
}
