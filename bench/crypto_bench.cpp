// Blowfish on one core, page by page as the cipher layer runs it, beside the crypto library's
// Blowfish (what deciphered every page before); whole-file Blowfish (all cores) beside
// openssl's single-thread bf-ecb on the same file, the full conversion of a plain vault (with
// its flush and rename), and reading a vault through the cipher layer beside reading it plain. Peak memory is the process's maximum resident size.
#include <fcntl.h>
#include <gcrypt.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "core/crypto/blowfish.h"
#include "core/crypto/cipher_vfs.h"
#include "core/crypto/file_cipher.h"
#include "core/crypto/vault_encryption.h"
#include "core/ports/progress.h"
#include "core/ports/reason_text.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "core/store/vault_template.h"
#include "support/bench_timer.h"

using namespace arkelon;
namespace fs = std::filesystem;

namespace {

// 16 bytes, so openssl (which pads -K to its default 16-byte length) uses the same key.
const std::string kKey = "0123456789abcdef";
// The key for openssl's -K, as hex digits. The identical-output check in fileCiphers only holds
// while these digits spell the same 16 bytes as kKey.
const char* const kKeyHex = "30313233343536373839616263646566";

// Prints only when the outcome failed, so a successful conversion adds no output to the timing
// lines.
void printFailure(const Outcome& outcome) {
    if (!outcome.ok) std::printf("failed: %s\n", plainText(outcome.reason).c_str());
}

// Bytes over MiB over seconds; for example, 1 GiB (1,073,741,824 bytes) in 2,000 ms gives 512
// MiB/s.
double mibPerSecond(uint64_t bytes, double ms) { return static_cast<double>(bytes) / 1048576.0 / (ms / 1000.0); }

// Seed 42 makes every run write the same bytes. Each loop writes a whole chunk of 1,048,576 words
// (8 MiB), so a size that is not a multiple of 8 MiB comes out rounded up; main passes whole MiB
// counts, so 1024 MiB is exactly 128 chunks.
void writeRandomFile(const std::string& path, uint64_t size) {
    std::mt19937_64 generator(42);
    std::vector<uint64_t> chunk(1048576);
    FILE* out = std::fopen(path.c_str(), "wb");
    for (uint64_t written = 0; written < size; written += chunk.size() * 8) {
        for (uint64_t& word : chunk) word = generator();
        std::fwrite(chunk.data(), 8, chunk.size(), out);
    }
    std::fclose(out);
}

// Runs our whole-file cipher from one raw descriptor to another with a progress callback that does
// nothing. It returns true only when cipherFile reports Done, though callers here only time it.
bool transform(const std::string& from, const std::string& to, CipherDirection direction) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The input length for cipherFile comes from fstat on the open source descriptor.
    struct stat info {};
    ::fstat(source, &info);
    const bool done = cipherFile(source, target, static_cast<uint64_t>(info.st_size), kKey, direction,
                                 [](uint64_t) {}) == FileCipherResult::Done;
    ::close(source);
    ::close(target);
    return done;
}

// -nopad keeps the output the same length as the input, so it can be compared byte for byte with
// our output; this needs an input that is a whole number of 8-byte Blowfish blocks, which the 8
// MiB chunks give. Paths are single-quoted for the shell.
void runOpenssl(const std::string& from, const std::string& to, bool decrypt) {
    const std::string command = std::string("openssl enc -bf-ecb -provider legacy -provider default -nopad") +
                                (decrypt ? " -d" : "") + " -K " + kKeyHex + " -in '" + from + "' -out '" + to + "'";
    if (std::system(command.c_str()) != 0) std::printf("openssl failed (is the legacy provider installed?)\n");
}

// cmp -s prints nothing and exits with 0 only when the two files match.
bool sameFiles(const std::string& a, const std::string& b) {
    return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
}

// ru_maxrss is the peak resident size in KiB on Linux. With RUSAGE_CHILDREN it covers only
// waited-for child processes, which here are the openssl and cmp runs started through system.
long peakKiB(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// Order matters here. Our encrypt runs first, then our decrypt of that output into `back`.
// openssl's encryption is compared with ours before its decrypt overwrites `theirs` with openssl's
// decryption of our ciphertext, which the round-trip check then compares with the plain file.
void fileCiphers(const std::string& out, uint64_t size, int runs) {
    const std::string plain = out + "/crypto-plain.bin";
    const std::string ours = out + "/crypto-ours.bin";
    const std::string back = out + "/crypto-back.bin";
    const std::string theirs = out + "/crypto-openssl.bin";
    writeRandomFile(plain, size);
    std::printf("== whole file, %.0f MiB, %u cores\n", static_cast<double>(size) / 1048576.0,
                std::thread::hardware_concurrency());
    const double encrypt = bench::timeRuns("encrypt (ours)", runs, [&] { transform(plain, ours, CipherDirection::Encrypt); });
    const double decrypt = bench::timeRuns("decrypt (ours)", runs, [&] { transform(ours, back, CipherDirection::Decrypt); });
    const double sslEncrypt = bench::timeRuns("encrypt (openssl)", runs, [&] { runOpenssl(plain, theirs, false); });
    std::printf("outputs identical: %s\n", sameFiles(ours, theirs) ? "yes" : "NO");
    const double sslDecrypt = bench::timeRuns("decrypt (openssl)", runs, [&] { runOpenssl(ours, theirs, true); });
    std::printf("round trip identical: %s\n", sameFiles(back, plain) && sameFiles(theirs, plain) ? "yes" : "NO");
    // The ratio is openssl's median time over ours, so above 1 means ours is faster; for example,
    // 500 ms for ours against 1,500 ms for openssl prints 3.00x.
    std::printf("encrypt %.0f MiB/s vs openssl %.0f MiB/s: %.2fx\n", mibPerSecond(size, encrypt),
                mibPerSecond(size, sslEncrypt), sslEncrypt / encrypt);
    std::printf("decrypt %.0f MiB/s vs openssl %.0f MiB/s: %.2fx\n", mibPerSecond(size, decrypt),
                mibPerSecond(size, sslDecrypt), sslDecrypt / decrypt);

    // The product's conversion: cipher, flush to disk, rename, remove the plain file.
    NullProgress progress;
    // Each run copies the plain file afresh and removes the earlier encrypted result, which lands
    // at the path plus "s", so every run converts from the same start. The copy is inside the
    // timed work, and the rate printed below includes it.
    const std::string vault = out + "/crypto-vault.ddb";
    const double convert = bench::timeRuns("convert .ddb (with fsync)", runs, [&] {
        fs::copy_file(plain, vault, fs::copy_options::overwrite_existing);
        fs::remove(vault + "s");
        printFailure(encryptVaultFile(vault, kKey, progress));
    });
    std::printf("conversion incl. copy of the source: %.0f MiB/s\n", mibPerSecond(size, convert));
    // The limit is the file size plus 64 MiB, printed only for comparison; nothing here enforces
    // it. The peak is taken before pageCiphers allocates its own 256 MiB.
    std::printf("peak memory: ours %ld MiB for a %.0f MiB file (limit %.0f MiB); openssl %ld MiB\n",
                peakKiB(RUSAGE_SELF) / 1024, static_cast<double>(size) / 1048576.0,
                static_cast<double>(size) / 1048576.0 + 64, peakKiB(RUSAGE_CHILDREN) / 1024);
    // The plain copy at `vault` is not in this list because the conversion removes it; only its
    // encrypted result is left to delete.
    for (const std::string& path : {plain, ours, back, theirs, vault + "s"}) fs::remove(path);
}

// 256 MiB deciphered in place, 1 KiB (a vault page) at a time.
void pageCiphers() {
    // The data is deciphered in place again and again, so its content becomes meaningless and only
    // the speed counts. 256 MiB in 1 KiB pages is 262,144 calls per pass, and timeRuns makes four
    // passes: one untimed, then three timed.
    constexpr size_t kPage = 1024;
    std::vector<unsigned char> data(256 * 1048576, 0x5a);
    const uint64_t size = data.size();
    std::printf("== one core, 1 KiB pages, %.0f MiB\n", static_cast<double>(size) / 1048576.0);
    Blowfish ours;
    ours.setKey(kKey);
    const double oursMs = bench::timeRuns("decipher pages (ours)", 3, [&] {
        for (size_t at = 0; at < data.size(); at += kPage) ours.decrypt(data.data() + at, kPage);
    });
    // libgcrypt must have its version checked and its initialization marked finished before a
    // cipher handle is opened. Secure memory is turned off first, so no secure pool is set up.
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    gcry_cipher_hd_t library = nullptr;
    // ECB with the same 16-byte key and the same 1 KiB steps puts the library on equal terms with
    // our per-page loop.
    gcry_cipher_open(&library, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0);
    gcry_cipher_setkey(library, kKey.data(), kKey.size());
    const double libraryMs = bench::timeRuns("decipher pages (library)", 3, [&] {
        for (size_t at = 0; at < data.size(); at += kPage) gcry_cipher_decrypt(library, data.data() + at, kPage, nullptr, 0);
    });
    gcry_cipher_close(library);
    std::printf("pages: ours %.0f MiB/s, library %.0f MiB/s (%.2fx)\n", mibPerSecond(size, oursMs),
                mibPerSecond(size, libraryMs), libraryMs / oursMs);
}

// Writes the template bytes to disk before opening the file as a vault. All rows go in inside one
// begin/commit pair, so there is a single commit. Each row gets fresh random content from seed 1,
// and itemSize is bound as both placeholders that carry a number.
void buildBlobVault(const std::string& path, int items, size_t itemSize) {
    const auto bytes = vaultTemplate();
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    Connection connection;
    connection.open(path);
    std::vector<unsigned char> content(itemSize);
    std::mt19937 generator(1);
    executeIgnoringResult(connection.get(), "begin");
    for (int i = 0; i < items; ++i) {
        for (auto& byte : content) byte = static_cast<unsigned char>(generator());
        Statement insert(connection.get(), "insert into vault values (?,'zip',?,'',?,'d',0,'NONE','0','no','NONE',?,'x')");
        insert.bind("/bench/item" + std::to_string(i)).bind(static_cast<int64_t>(itemSize)).bindBlob(content)
            .bind(static_cast<int64_t>(itemSize)).execute();
    }
    executeIgnoringResult(connection.get(), "commit");
}

// Reads every content blob and returns the sum of their sizes. The caller uses that sum both as
// the byte count for the rates and as a check that the read went through.
uint64_t readAllContent(const std::string& path) {
    Connection connection;
    connection.open(path);
    uint64_t total = 0;
    Statement rows(connection.get(), "select content from vault");
    while (rows.nextRow(1)) total += rows.blob(0).size();
    return total;
}

// Items are 1 MiB each, so the item count is also the vault's size in MiB, which the heading
// prints. The key is attached to the encrypted copy before its reads and detached after them.
void vaultReads(const std::string& out, int items) {
    const std::string plain = out + "/crypto-read.ddb";
    const std::string secure = out + "/crypto-read-secure.ddb";
    buildBlobVault(plain, items, 1048576);
    fs::copy_file(plain, secure, fs::copy_options::overwrite_existing);
    NullProgress progress;
    fs::remove(secure + "s");
    printFailure(encryptVaultFile(secure, kKey, progress));
    attachVaultKey(secure + "s", kKey);
    std::printf("== reading every item of a %d MiB vault (1 MiB items)\n", items);
    uint64_t bytes = 0;
    const double plainMs = bench::timeRuns("plain", 3, [&] { bytes = readAllContent(plain); });
    const double secureMs = bench::timeRuns("through the cipher", 3, [&] { bytes = readAllContent(secure + "s"); });
    // `bytes` holds the secure run's total; it serves both rates, since both vaults were built
    // from the same rows.
    std::printf("plain %.0f MiB/s, secure %.0f MiB/s (%.2fx the time)\n", mibPerSecond(bytes, plainMs),
                mibPerSecond(bytes, secureMs), secureMs / plainMs);
    detachVaultKey(secure + "s");
    fs::remove(plain);
    fs::remove(secure + "s");
}

}  // namespace

int main(int argc, char** argv) {
    // The default of 1024 gives a 1 GiB file for the whole-file tests.
    const uint64_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    const std::string out = argc > 2 ? argv[2] : "bench-out";
    fs::create_directories(out);
    fileCiphers(out, mib * 1048576, 3);
    // After the conversion's peak memory was taken: this holds 256 MiB of its own.
    pageCiphers();
    // 256 items of 1 MiB make a 256 MiB vault.
    vaultReads(out, 256);
    return 0;
}
