// Unattended synchronize of a vault whose files are all unchanged, beside reading the same
// files once with cat: an unchanged file should cost one checksum read, not a repack.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/common/vault_date.h"
#include "core/ops/synchronize_unattended.h"
#include "core/pack/packing.h"
#include "core/settings/program_folders.h"
#include "core/store/connection.h"
#include "core/store/item_key.h"
#include "core/store/statement.h"
#include "core/store/vault_queries.h"
#include "core/store/vault_template.h"
#include "support/bench_timer.h"

using namespace arkelon;
namespace fs = std::filesystem;

namespace {

// All files share this total, so each file holds 1 GiB divided by the file count.
constexpr size_t kTotalBytes = size_t{1} << 30;

// Report-like lines; every file is a different window of this text behind its own first line.
std::string textPool(size_t size) {
    static const char* const words[] = {"invoice", "total", "customer", "delivered", "pending", "amount",
                                        "the",     "of",    "and",      "account",   "balance", "date"};
    // The fixed seed gives the same pool on every run.
    std::mt19937 generator(42);
    std::string text;
    // The last line can run past `size`, and the extra 200 bytes of room cover that overshoot.
    text.reserve(size + 200);
    while (text.size() < size) {
        text += std::to_string(generator() % 100000) + ";";
        for (int w = 0; w < 8; ++w) text += std::string(words[generator() % 12]) + " ";
        text += std::to_string(generator() % 1000000) + "." + std::to_string(generator() % 100) + "\n";
    }
    return text;
}

// The files are spread over 100 subfolders. For example, root + "d34/file1234.txt" for i = 1234.
std::string filePath(const std::string& root, int i) {
    return root + "d" + std::to_string(i % 100) + "/file" + std::to_string(i) + ".txt";
}

void writeFiles(const std::string& root, int count) {
    // With the default 10000 files, each file is 107374 bytes.
    const size_t each = kTotalBytes / static_cast<size_t>(count);
    const std::string pool = textPool(8u << 20);
    for (int i = 0; i < count; ++i) {
        const std::string path = filePath(root, i);
        fs::create_directories(fs::path(path).parent_path());
        const std::string head = "document " + std::to_string(i) + "\n";
        // The stride of 7919 moves the window start from file to file. For file 1, the window
        // starts at offset 7919. Taking the value modulo the pool size minus `each` keeps the
        // whole window inside the pool.
        const size_t offset = (static_cast<size_t>(i) * 7919u) % (pool.size() - each);
        // The head plus a window of `each` minus the head's length makes every file exactly `each`
        // bytes long.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << head << pool.substr(offset, each - head.size());
    }
}

std::string modifiedDate(const std::string& path) {
    struct stat info {};
    // If stat fails, the date is an empty string.
    return ::stat(path.c_str(), &info) == 0 ? vaultDateText(info.st_mtime) : std::string();
}

// Packs on every core, inserts in order on one connection inside one transaction.
bool buildVault(const std::string& vault, const std::string& root, int count) {
    const auto bytes = vaultTemplate();
    std::ofstream(vault, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Connection connection;
    if (!connection.open(vault)) return false;
    executeIgnoringResult(connection.get(), "PRAGMA synchronous=0;");
    executeIgnoringResult(connection.get(), "BEGIN");
    // hardware_concurrency can report 0, so at least one thread is used.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Files are packed in batches of eight per thread. The packed content of only one batch is
    // held at a time.
    const int batch = threads * 8;
    for (int first = 0; first < count; first += batch) {
        const int size = std::min(batch, count - first);
        // There is one slot per file in the batch. Thread t fills slots t, t + threads, and so on,
        // so no two threads write the same slot. The join below comes before any slot is read.
        std::vector<std::optional<PackedFile>> packed(static_cast<size_t>(size));
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (int k = t; k < size; k += threads)
                    packed[static_cast<size_t>(k)] = packFileSilently(filePath(root, first + k), {});
            });
        for (std::thread& worker : workers) worker.join();
        // Rows are inserted in file order on this thread alone, because the connection is used
        // from one thread only.
        for (int k = 0; k < size; ++k) {
            const std::string path = filePath(root, first + k);
            const PackedFile& item = *packed[static_cast<size_t>(k)];
            // The literal 'no' and 'none' fill the tenth and eleventh columns, so the statement
            // takes eleven bound values.
            Statement insert(connection.get(), "insert into vault VALUES (?,?,?,?,?,?,?,?,?,'no','none',?,?)");
            insert.bind(path)
                .bind(item.type)
                .bind(static_cast<int64_t>(item.content.size()))
                .bind("benchmark file")
                .bindBlob(item.content)
                .bind(modifiedDate(path))
                .bind(1)
                .bind("none")
                .bind(item.checksum)
                .bind(item.regsize)
                .bind(shortNameColumn(path));
            // A failed insert returns before COMMIT. The caller then removes the vault file.
            if (!insert.execute()) return false;
        }
    }
    executeIgnoringResult(connection.get(), "COMMIT");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The first argument is the file count and the second is the output folder. Their defaults are
    // 10000 and bench-out.
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const std::string out = (argc > 2 ? std::string(argv[2]) : std::string("bench-out")) + "/sync/";
    const std::string root = out + "files/";
    const std::string vault = out + "vault.ddb";
    const std::string list = out + "files.list";
    fs::create_directories(out + "prog");

    // The marker is written after the files and the list, so an interrupted write is redone on the
    // next run. The old vault is removed because it described the earlier files.
    if (!fs::exists(out + "files.done")) {
        std::printf("writing %d files, 1 GiB in all\n", count);
        writeFiles(root, count);
        std::ofstream names(list, std::ios::binary | std::ios::trunc);
        // The names are separated by NUL bytes to match xargs -0.
        for (int i = 0; i < count; ++i) names << filePath(root, i) << '\0';
        std::ofstream(out + "files.done") << count;
        fs::remove(vault);
    }
    if (!fs::exists(vault)) {
        std::printf("building the vault\n");
        if (!buildVault(vault, root, count)) {
            std::printf("could not build %s\n", vault.c_str());
            // Removing the file makes the next run build the vault again.
            fs::remove(vault);
            return 1;
        }
    }
    std::printf("vault: %.0f MiB for %d files\n", static_cast<double>(fs::file_size(vault)) / 1048576.0, count);

    const ProgramFolders folders(out + "prog/Arkelon");
    // The keys are listed once, before any timing, so listing them is not part of the measured
    // synchronize.
    const std::vector<ItemKey> keys = listItemKeys(vault);
    const std::string cat = "xargs -0 -a '" + list + "' cat > /dev/null";
    const double catMs = bench::timeRuns("cat of every file", 3, [&] {
        if (std::system(cat.c_str()) != 0) std::printf("cat failed\n");
    });
    // cat pays a per-file cost on this kind of machine; a plain read loop is the stricter peer.
    std::vector<char> buffer(1 << 20);
    size_t total = 0;
    const double readMs = bench::timeRuns("one-thread read of every file", 3, [&] {
        // The total is reset on every run, so the printed total is the bytes of one pass.
        total = 0;
        for (int i = 0; i < count; ++i) {
            std::FILE* file = std::fopen(filePath(root, i).c_str(), "rb");
            if (!file) continue;
            while (const size_t got = std::fread(buffer.data(), 1, buffer.size(), file)) total += got;
            std::fclose(file);
        }
    });
    const double syncMs = bench::timeRuns("synchronize (unattended)", 5, [&] {
        // Each of the five runs works on the same vault. The item count printed below shows
        // whether the runs added anything.
        synchronizeUnattended(keys, vault, "", folders, {});
    });
    std::printf("ratio synchronize / cat: %.2f (target 1.30 or less); synchronize / one-thread read: %.2f (%zu bytes)\n",
                syncMs / catMs, syncMs / readMs, total);
    Connection check;
    check.open(vault);
    std::printf("items after the runs: %d (expected %d: nothing was added)\n", countItems(check.get()), count);
    return 0;
}
