// The search walk of a big tree beside find with the same predicates, in the same run.
// Usage: bench_search_walk TREE [FILES]; the tree is built once (sparse files) and kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/ops/file_search.h"
#include "support/bench_timer.h"

using namespace arkelon;

namespace {

// Ten extensions, matching the % 10 in buildTree. "jpg" and "JPG" are both present, so a type
// search has to match case-insensitively, as find's -iname does.
constexpr const char* kExtensions[] = {"jpg", "txt", "png", "doc", "pdf", "JPG", "xls", "gif", "mp3", "dat"};

// tm_isdst of -1 lets mktime decide whether daylight saving applies. Noon keeps an hour's shift
// from moving the date.
time_t noonOf(int year, int month, int day) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    return std::mktime(&when);
}

// 10 x 10 x 100 leaf folders of FILES / 10,000 files each: 10,110 folders in all.
void buildTree(const std::string& tree, long files) {
    // The marker is written only after every file exists, so an interrupted build is redone in
    // full; O_TRUNC then resets any files already there.
    if (std::filesystem::exists(tree + "/.complete")) return;
    // At least one file per folder, so fewer than 10,000 files still gives 10,000. A count that
    // does not divide evenly rounds down: 1,005,000 gives 100 per folder, 1,000,000 files in all.
    const long perFolder = std::max(1L, files / 10000);
    long made = 0;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 100; ++c) {
                const std::string folder =
                    tree + "/d" + std::to_string(a) + "/e" + std::to_string(b) + "/f" + std::to_string(c);
                std::filesystem::create_directories(folder);
                // `made` advances even when open fails, so the extension, size and date patterns
                // stay the same.
                for (long i = 0; i < perFolder; ++i, ++made) {
                    const std::string path =
                        folder + "/file" + std::to_string(i) + "." + kExtensions[(made * 7 + c) % 10];
                    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                    if (fd < 0) continue;
                    // One file in a hundred is big, sparse so that it costs no disk.
                    if (made % 100 == 3 && ::ftruncate(fd, 1024 * 1024 + made % 4096) != 0) std::perror("ftruncate");
                    // The year runs 2005 to 2025, the month 1 to 12 and the day 1 to 28, so every
                    // date is valid. made 103 gives 2005 + 19, month 1 + 7, day 1 + 19: 20 August
                    // 2024.
                    const time_t when = noonOf(2005 + static_cast<int>(made % 21), 1 + static_cast<int>(made % 12),
                                               1 + static_cast<int>(made % 28));
                    // Element 0 sets the access time and element 1 the modification time; both get
                    // the same noon.
                    const timespec times[2] = {{when, 0}, {when, 0}};
                    ::futimens(fd, times);
                    ::close(fd);
                }
            }
    std::fclose(std::fopen((tree + "/.complete").c_str(), "w"));
    std::printf("built %ld files\n", made);
}

// Counts find's output lines with wc -l. A pipe that fails to open, or output that is not a
// number, gives 0.
size_t findCount(const std::string& tree, const std::string& predicates) {
    const std::string command = "find '" + tree + "' -type f " + predicates + " | wc -l";
    FILE* pipe = ::popen(command.c_str(), "r");
    size_t count = 0;
    if (pipe && std::fscanf(pipe, "%zu", &count) != 1) count = 0;
    if (pipe) ::pclose(pipe);
    return count;
}

// The criteria are taken by value, so setting the start folder and fast on this copy leaves the
// caller's object unchanged.
void compare(const char* label, const std::string& tree, SearchCriteria criteria, const std::string& predicates) {
    criteria.startFolder = tree;
    criteria.fast = true;
    size_t ours = 0;
    size_t theirs = 0;
    std::printf("== %s\n", label);
    const double findMs = bench::timeRuns("  find", 5, [&] { theirs = findCount(tree, predicates); });
    const double walkMs = bench::timeRuns("  search walk", 5, [&] { ours = fileSearch(criteria, {}).files.size(); });
    // The walk's median over find's, so below 1 means the search walk is faster; the two hit
    // counts should agree if the predicates match.
    std::printf("  hits: find %zu, search %zu; search / find = %.2f\n", theirs, ours, walkMs / findMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_search_walk TREE [FILES]\n");
        return 2;
    }
    const std::string tree = argv[1];
    buildTree(tree, argc > 2 ? std::atol(argv[2]) : 1000000);

    SearchCriteria types;
    types.fileTypes = "jpg";
    compare("types jpg", tree, types, "-iname '*jpg'");

    // Copied from `types`, so the jpg type is kept and the size and date filters are added on top.
    SearchCriteria all = types;
    all.sizeFilter = true;
    all.sizeKb = 1000;
    all.dateFilter = true;
    all.from = {2010, 1, 1};
    all.to = {2019, 12, 31};
    // find is given more than 1,023,999 bytes, which is 1000 × 1024 or more, and a modification
    // time from 2010-01-01 up to but not including 2020-01-01, which covers the end of 2019.
    compare("jpg, at least 1000 KB, 2010 to 2019", tree, all,
            "-iname '*jpg' -size +1023999c -newermt 2010-01-01 ! -newermt 2020-01-01");

    SearchCriteria sized;
    sized.fileTypes = "all extensions";
    sized.sizeFilter = true;
    sized.sizeKb = 1000;
    // With no type predicate, find counts every file that passes the size test, as "all
    // extensions" should.
    compare("every file, at least 1000 KB", tree, sized, "-size +1023999c");
    return 0;
}
