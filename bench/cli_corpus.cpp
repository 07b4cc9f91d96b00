// Writes the command-line benchmark's corpus: `count` files of mixed text-like and random
// content, about `megabytes` in all, the same bytes on every run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct XorShift {
    uint64_t state;
    uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

constexpr const char* kWords[] = {"vault", "item", "report", "invoice", "tax", "the", "of", "and", "revision",
                                  "document", "backup", "folder", "letter", "contract", "summary", "2008"};

void textLike(XorShift& random, std::vector<char>& bytes, size_t size) {
    bytes.clear();
    while (bytes.size() < size) {
        const std::string word = kWords[random.next() % (sizeof kWords / sizeof kWords[0])];
        bytes.insert(bytes.end(), word.begin(), word.end());
        bytes.push_back(random.next() % 12 == 0 ? '\n' : ' ');
    }
    bytes.resize(size);
}

void randomBytes(XorShift& random, std::vector<char>& bytes, size_t size) {
    bytes.resize(size);
    for (size_t i = 0; i < size; i += 8) {
        const uint64_t value = random.next();
        for (size_t b = 0; b < 8 && i + b < size; ++b) bytes[i + b] = static_cast<char>(value >> (8 * b));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_cli_corpus FOLDER COUNT MEGABYTES\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const size_t count = std::strtoul(argv[2], nullptr, 10);
    const size_t total = std::strtoul(argv[3], nullptr, 10) * 1048576;
    if (count == 0) return 2;
    XorShift random{0x9E3779B97F4A7C15ULL};
    std::vector<char> bytes;
    const size_t average = total / count;
    for (size_t i = 0; i < count; ++i) {
        const std::filesystem::path dir = folder / ("d" + std::to_string(i % 20));
        std::filesystem::create_directories(dir);
        // Sizes from a tenth of the average to nearly twice it.
        const size_t size = average / 10 + random.next() % (average * 18 / 10 + 1);
        const bool text = i % 3 != 0;
        if (text)
            textLike(random, bytes, size);
        else
            randomBytes(random, bytes, size);
        std::ofstream out(dir / ("f" + std::to_string(i) + (text ? ".txt" : ".bin")), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}
