/*
 * Helpers for the storage-engine tests: sample files, vault rows and integrity as text, and engine
 * runs under a deadline. runEngineWithin runs runEngine through exitCodeWithin. runEngine submits
 * every request, collects reports in 20 ms takes, and appends each one as raw fields to an
 * anonymous temporary file. After a zero exit code, the caller rewinds that file and reads the
 * reports back in arrival order. write and read must keep the same field order and types, because
 * records carry no tags; only strings carry a length.
 */
#include "engine_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "core/pack/checksum.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "support/child_deadline.h"

namespace arkelon::test {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Writes the value's in-memory bytes, so it suits only plain numbers read back on the same
// machine.
template <class Number>
void put(std::FILE* file, Number value) {
    std::fwrite(&value, sizeof value, 1, file);
}

// A string is its size_t length followed by its bytes.
void put(std::FILE* file, const std::string& text) {
    put(file, text.size());
    std::fwrite(text.data(), 1, text.size(), file);
}

template <class Number>
bool get(std::FILE* file, Number& value) {
    return std::fread(&value, sizeof value, 1, file) == 1;
}

bool get(std::FILE* file, std::string& text) {
    size_t size = 0;
    // Lengths over 1 MiB are refused, so a damaged record cannot ask for a huge allocation.
    if (!get(file, size) || size > (size_t{1} << 20)) return false;
    text.resize(size);
    return std::fread(text.data(), 1, size, file) == size;
}

void write(std::FILE* file, const StoreReport& report) {
    const StoreFileResult& result = report.result;
    put(file, report.index);
    put(file, static_cast<int>(result.status));
    put(file, result.reason.headline);
    put(file, result.reason.detail);
    put(file, result.readError);
    put(file, result.revision);
    put(file, result.date);
    put(file, result.regsize);
}

// Returns false at end of file or on a short record, which ends the reading loop in
// runEngineWithin. The status travels as an int and is cast back.
bool read(std::FILE* file, StoreReport& report) {
    StoreFileResult& result = report.result;
    int status = 0;
    const bool whole = get(file, report.index) && get(file, status) && get(file, result.reason.headline) &&
                       get(file, result.reason.detail) && get(file, result.readError) && get(file, result.revision) &&
                       get(file, result.date) && get(file, result.regsize);
    result.status = static_cast<StoreStatus>(status);
    return whole;
}

// With cancelAfterStored 0, the engine is closed right after the submissions. Otherwise it is left
// open until the planned cancel.
int runEngine(const EnginePlan& plan, std::FILE* out) {
    StoreEngine engine(plan.settings);
    for (const StoreRequest& request : plan.requests) engine.submit(request);
    if (plan.cancelAfterStored == 0) engine.close();
    size_t stored = 0;
    while (!engine.done()) {
        for (const StoreReport& report : engine.takeReports(std::chrono::milliseconds(20))) {
            write(out, report);
            // Only Stored reports count. stored is already 1 at its first comparison, so a plan
            // value of 0 never matches and never cancels.
            if (report.result.status == StoreStatus::Stored && ++stored == plan.cancelAfterStored) engine.cancel();
        }
    }
    // A failed flush gives exit code 1, so the caller discards the partial output.
    return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace

// Sizes run 200 + (i * 7919 % 30000); for i = 5 that is 200 + 9595 = 9795 bytes. The file's kind
// comes from i % 4: indexes 1 and 3 (photo.jpg, noise) get random bytes seeded by i, and the
// others get text lines. Text may run past the size because whole lines are appended. Every file
// starts with kClearMarker and is named like f005-photo.jpg.
std::vector<std::string> writeSampleFiles(const std::string& folder, int count) {
    std::filesystem::create_directories(folder);
    const char* const kinds[] = {"note.txt", "photo.jpg", "table.dat", "noise"};
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const auto size = static_cast<size_t>(200 + i * 7919 % 30000);
        std::string bytes = kClearMarker;
        std::mt19937 random(static_cast<unsigned>(i));
        const bool text = i % 4 != 1 && i % 4 != 3;
        while (bytes.size() < size)
            bytes += text ? "line " + std::to_string(bytes.size() % 97) + " of file " + std::to_string(i) + "\n"
                          : std::string(1, static_cast<char>(random()));
        char name[32];
        std::snprintf(name, sizeof name, "f%03d-%s", i, kinds[i % 4]);
        paths.push_back((std::filesystem::path(folder) / name).string());
        std::ofstream(paths.back(), std::ios::binary | std::ios::trunc) << bytes;
    }
    return paths;
}

// Uses the same checksumText(0, CRC32) form as the stored checksums it is compared with.
std::string checksumOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return checksumText(0, crc32Of({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}));
}

// Joins the ten selected columns with "|". If reading stopped on an error, that error is added as
// a last line.
std::vector<std::string> vaultRows(const std::string& vaultPath) {
    Connection connection;
    if (!connection.open(vaultPath)) return {"(the vault does not open)"};
    Statement rows(connection.get(),
                   "select name, revision, type, checksum, regsize, keyword, category, date, size, hex(content) "
                   "from vault order by name, revision");
    std::vector<std::string> found;
    while (rows.nextRow(10)) {
        std::string row = rows.text(0);
        for (int column = 1; column < 10; ++column) row += "|" + rows.text(column);
        found.push_back(std::move(row));
    }
    if (rows.error() != 0) found.push_back("(read failed: " + rows.errorText() + ")");
    return found;
}

std::string integrityOf(const std::string& vaultPath) {
    Connection connection;
    if (!connection.open(vaultPath)) return "(the vault does not open)";
    Statement check(connection.get(), "PRAGMA integrity_check");
    // Only the first row of integrity_check is read: "ok" when the vault is sound.
    return check.nextRow(1) ? check.text(0) : "(" + check.errorText() + ")";
}

std::vector<StoreRequest> requestsFor(const std::vector<std::string>& paths) {
    std::vector<StoreRequest> requests;
    // Every request gets the same two texts, "described" and "filed".
    for (const std::string& path : paths) requests.push_back({path, "described", "filed"});
    return requests;
}

// The temporary file is closed by fclose through the unique_ptr. A missing exit code (deadline
// passed) and a nonzero one both give nullopt.
std::optional<std::vector<StoreReport>> runEngineWithin(std::chrono::seconds deadline, const EnginePlan& plan) {
    const File out(std::tmpfile(), &std::fclose);
    if (!out) return std::nullopt;
    const std::optional<int> code = exitCodeWithin(deadline, [&] { return runEngine(plan, out.get()); });
    if (code != 0) return std::nullopt;
    std::rewind(out.get());
    std::vector<StoreReport> reports;
    for (StoreReport report; read(out.get(), report);) reports.push_back(std::move(report));
    return reports;
}

}  // namespace arkelon::test
