// Packing throughput (read, checksum, deflate, build the archive) on text-like and on random
// data, beside zlib's own single-thread deflate of the same bytes; then unpacking back to a file.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/common/file_write_out.h"
#include "core/pack/packing.h"
#include "core/pack/zip_archive.h"
#include "support/bench_timer.h"

using namespace arkelon;

namespace {

// Report-like lines with varying numbers and words; compresses about as well as office text.
std::vector<unsigned char> textLike(size_t size) {
    // Twelve words, matching the generator() % 12 that picks among them.
    static const char* const words[] = {"invoice", "total", "customer", "delivered", "pending", "amount",
                                        "the",     "of",    "and",      "account",   "balance", "date"};
    // Seed 42 gives the same text on every run. Each line has the form number;, eight words each
    // followed by a space, then number.number and a newline.
    std::mt19937 generator(42);
    std::vector<unsigned char> bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        std::string line = std::to_string(generator() % 100000) + ";";
        for (int w = 0; w < 8; ++w) line += std::string(words[generator() % 12]) + " ";
        line += std::to_string(generator() % 1000000) + "." + std::to_string(generator() % 100) + "\n";
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    // Cuts the last line so the buffer is exactly `size` bytes.
    bytes.resize(size);
    return bytes;
}

std::vector<unsigned char> randomBytes(size_t size) {
    std::mt19937_64 generator(42);
    std::vector<unsigned char> bytes(size);
    // Only whole 8-byte words are filled, so when `size` is not a multiple of 8 the tail stays
    // zero; the mebibyte sizes that main passes are multiples of 8.
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t value = generator();
        std::memcpy(bytes.data() + i, &value, 8);
    }
    return bytes;
}

// Divides by 1048576, so the rate is in MiB per second.
double megabytesPerSecond(size_t bytes, double ms) { return static_cast<double>(bytes) / 1048576.0 / (ms / 1000.0); }

// The data is written to a file first because packing reads from a path. An empty result stops the
// run, since the zlib and unpack steps after it use packed->content.
void run(const char* label, const std::string& path, const std::vector<unsigned char>& bytes, int runs) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("== %s, %.0f MiB\n", label, static_cast<double>(bytes.size()) / 1048576.0);

    std::optional<PackedFile> packed;
    const double packMs = bench::timeRuns("pack (crc + deflate + zip)", runs, [&] { packed = packFileSilently(path, {}); });
    if (!packed) {
        std::printf("packing failed\n");
        return;
    }

    // compressBound gives the worst-case output size, so compress2 always has enough room.
    // zlibSize is an in/out value: set to the buffer's capacity before each call, then overwritten
    // with the real output length.
    std::vector<unsigned char> zlibOut(compressBound(bytes.size()));
    uLongf zlibSize = 0;
    const double zlibMs = bench::timeRuns("zlib compress2 level 6", runs, [&] {
        zlibSize = static_cast<uLongf>(zlibOut.size());
        compress2(zlibOut.data(), &zlibSize, bytes.data(), bytes.size(), 6);
    });

    const std::string target = path + ".out";
    const double unpackMs = bench::timeRuns("unpack to a file", runs, [&] {
        // The entry is looked up by the input file's bare name. The unpacked file is written next
        // to the input and removed after the timing.
        const UnzippedEntry entry = unzipEntry(packed->content, std::filesystem::path(path).filename().string());
        writeFileOut(target, entry.bytes);
    });
    std::filesystem::remove(target);

    // The share is the packed size over the input; for example, 256 MiB packed to 64 MiB prints
    // 25.0 %.
    std::printf("pack   %8.1f MB/s  content %5.1f %% of the file\n", megabytesPerSecond(bytes.size(), packMs),
                100.0 * static_cast<double>(packed->content.size()) / static_cast<double>(bytes.size()));
    std::printf("zlib   %8.1f MB/s  output  %5.1f %% of the file\n", megabytesPerSecond(bytes.size(), zlibMs),
                100.0 * static_cast<double>(zlibSize) / static_cast<double>(bytes.size()));
    std::printf("unpack %8.1f MB/s\n", megabytesPerSecond(bytes.size(), unpackMs));
    // zlib's time over pack's, so above 1 means packing, with its checksum and archive, beat plain
    // deflate.
    std::printf("pack is %.2fx zlib's deflate alone\n", zlibMs / packMs);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t mebibytes = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 256;
    const std::string folder = argc > 2 ? argv[2] : "bench-out";
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    std::filesystem::create_directories(folder);
    // Shifting by 20 multiplies by 1048576, so the default of 256 gives 268,435,456 bytes.
    const size_t size = mebibytes << 20;
    run("text-like data", folder + "/packing_text.txt", textLike(size), runs);
    run("random data", folder + "/packing_random.dat", randomBytes(size), runs);
    std::filesystem::remove(folder + "/packing_text.txt");
    std::filesystem::remove(folder + "/packing_random.dat");
}
