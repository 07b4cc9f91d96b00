// Files too big to read whole come back byte for byte, whichever way they were packed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

#include "core/ops/store_engine.h"
#include "core/ops/store_file.h"
#include "core/pack/big_file.h"
#include "core/pack/checksum.h"
#include "core/pack/packing.h"
#include "core/pack/zip_archive.h"
#include "core/ports/reason_text.h"
#include "engine_fixture.h"
#include "support/opened_vault.h"
#include "support/scripted_progress.h"

namespace arkelon {
namespace {

using namespace std::chrono_literals;

// Each sample is 4099 bytes larger than kBigFileBytes, so every case in this file is above that
// size.
constexpr size_t kBigFile = static_cast<size_t>(kBigFileBytes) + 4099;

std::vector<unsigned char> textBytes() {
    std::string text;
    text.reserve(kBigFile + 64);
    for (uint64_t line = 0; text.size() < kBigFile; ++line)
        text += "line " + std::to_string(line * 7919 % 100003) + " of the ledger\n";
    text.resize(kBigFile);
    return {text.begin(), text.end()};
}

// A fixed seed of 7 gives the same bytes on every run. The bytes are filled one 64-bit word at a
// time, so any tail of fewer than 8 bytes keeps the zeros the vector started with.
std::vector<unsigned char> noiseBytes() {
    std::vector<unsigned char> bytes(kBigFile);
    std::mt19937_64 random(7);
    for (size_t k = 0; k + 8 <= bytes.size(); k += 8) {
        const uint64_t word = random();
        std::memcpy(bytes.data() + k, &word, 8);
    }
    return bytes;
}

// The ofstream is a temporary, so it is closed and flushed at the end of the statement, before the
// path is returned.
std::string writeFile(const test::TempDir& dir, const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct StoredRow {
    std::vector<unsigned char> content;
    int64_t size = 0;
    std::string type;
    std::string checksum;
};

// Reads the row whose name is the file's path. When there is no row it returns an empty StoredRow,
// with size 0 and no type, so the test's type check fails instead of crashing.
StoredRow rowOf(sqlite3* db, const std::string& path) {
    Statement row(db, "select content, size, type, checksum from vault where name=?");
    row.bind(path);
    StoredRow stored;
    if (!row.nextRow(4)) return stored;
    const auto content = row.blob(0);
    stored.content.assign(content.begin(), content.end());
    stored.size = row.integer(1);
    stored.type = row.text(2);
    stored.checksum = row.text(3);
    return stored;
}

// Reads the whole file; gives an empty vector if the file cannot be opened.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One big-file case: the file name to write, the function that makes its bytes, and the value
// expected in the row's type column.
struct BigCase {
    const char* name;
    std::vector<unsigned char> (*bytes)();
    const char* type;
};

// Text is deflated in pieces; noise of a compressible name is kept in its archive as it is; a
// name of the user's filters is read whole and stored bare.
const BigCase kBigCases[] = {
    {"ledger.txt", textBytes, "zip"},
    {"noise.txt", noiseBytes, "zip"},
    {"noise.dat", noiseBytes, "dat"},
};

// Writes the three cases, then stores them with two workers and the sample filters, which keep
// ".dat" bare. The engine runs in a child process with a 120 s deadline, and every report must say
// Stored.
TEST(BigFileStore, BigFilesComeBackByteForByteThroughTheEngine) {
    test::OpenedVault vault;
    std::vector<std::string> paths;
    for (const BigCase& big : kBigCases) paths.push_back(writeFile(vault.dir, big.name, big.bytes()));
    StoreEngineSettings settings;
    settings.vaultPath = vault.path;
    settings.compressionFilters = test::kSampleFilters;
    settings.workers = 2;
    const auto reports = test::runEngineWithin(120s, {settings, test::requestsFor(paths)});
    ASSERT_TRUE(reports) << "the engine did not finish";
    ASSERT_EQ(reports->size(), paths.size());
    for (const StoreReport& report : *reports)
        EXPECT_EQ(report.result.status, StoreStatus::Stored) << plainText(report.result.reason);

    test::ScriptedProgress progress;
    // paths[k] belongs to kBigCases[k] because the paths were pushed in table order. For each row,
    // the stored size must equal the content length and the checksum must be the original's CRC32.
    // The content written back out through writeContentToFile must equal the original byte for
    // byte.
    for (size_t k = 0; k < std::size(kBigCases); ++k) {
        SCOPED_TRACE(kBigCases[k].name);
        const std::vector<unsigned char> original = fileBytes(paths[k]);
        const StoredRow row = rowOf(vault.db(), paths[k]);
        EXPECT_EQ(row.type, kBigCases[k].type);
        EXPECT_EQ(row.size, static_cast<int64_t>(row.content.size()));
        EXPECT_EQ(row.checksum, checksumText(0, crc32Of(original)));
        const std::string back = vault.dir.file("back-" + std::string(kBigCases[k].name));
        EXPECT_TRUE(writeContentToFile({row.content, row.size, row.type, row.checksum}, paths[k], back, progress));
        EXPECT_TRUE(fileBytes(back) == original);
    }
    // Noise in an archive is the very archive that packing in memory makes of it.
    const std::vector<unsigned char> noise = fileBytes(paths[1]);
    // The archive entry carries the file's modification time, so the file's mtime is needed to
    // build the same archive in memory. paths[1] is noise.txt.
    struct stat info {};
    ASSERT_EQ(::stat(paths[1].c_str(), &info), 0);
    const std::optional<ByteBuffer> inMemory = zipSingleEntry("noise.txt", noise, crc32Of(noise), info.st_mtime);
    ASSERT_TRUE(inMemory);
    EXPECT_TRUE(std::ranges::equal(rowOf(vault.db(), paths[1]).content, *inMemory));
    EXPECT_EQ(test::integrityOf(vault.path), "ok");
}

}  // namespace
}  // namespace arkelon
