/*
 * Runs the load subcommand, which searches a folder for files and stores each one found in the
 * vault. criteriaOf turns the raw option strings into SearchCriteria, or into a refusal text that
 * ends the run with the usage code. runLoad then searches and skips the vault's own files. It
 * hands the rest to a StoreEngine's worker threads, polls the engine's reports to drive the
 * progress bar, and prints the result lines in file order. The exit code depends on how many lines
 * count as failures.
 */
#include <algorithm>
#include <charconv>
#include <optional>
#include <tuple>
#include <variant>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/store_checks.h"
#include "core/common/path_rules.h"
#include "core/ops/file_search.h"
#include "core/ops/load_log.h"
#include "core/ops/saved_search.h"
#include "core/ops/store_engine.h"
#include "core/ops/vault_files.h"
#include "core/pack/packing.h"

namespace fs = std::filesystem;

namespace arkelon::cli {

namespace {

// The longest --types text accepted, counted before any other check of the list.
constexpr size_t kMaxTypesText = 60;

// lexically_normal drops "." and ".." parts without reading the disk, so "a/../b" becomes <current
// folder>/b.
std::string absolute(const std::string& path) { return fs::absolute(path).lexically_normal().string(); }

// The whole text must be digits for a match: "12a" is refused. from_chars accepts a leading minus,
// so negative values reach the callers, which range-check them.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// YYYY-MM-DD, a real day from 1970 on.
std::optional<SearchDate> parseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = wholeNumber(std::string_view(text).substr(0, 4));
    const auto month = wholeNumber(std::string_view(text).substr(5, 2));
    const auto day = wholeNumber(std::string_view(text).substr(8, 2));
    // A negative field is refused here. For example, "2024--1-05" passes the dash checks, but its
    // month "-1" is below 1. "2024-02-30" is refused because 30 is more than daysInMonth(2, 2024).
    if (!year || !month || !day || *year < kFirstSearchYear || *month < 1 || *month > 12 || *day < 1 ||
        *day > daysInMonth(*month, *year))
        return std::nullopt;
    return SearchDate{*year, *month, *day};
}

// The criteria the options give, or why they are refused.
std::variant<SearchCriteria, std::string> criteriaOf(const CliOptions& options) {
    SearchCriteria criteria = defaultCriteria();
    criteria.fast = true;
    // The second operand is the folder the search starts from.
    criteria.startFolder = absolute(options.operands[1]);
    for (const std::string& folder : options.excludes) criteria.excludedFolders.push_back(absolute(folder));
    criteria.fileTypes = std::string(kAllExtensions);
    // Giving no --types, or "all", keeps the full extension list.
    if (options.types && *options.types != "all") {
        if (options.types->size() > kMaxTypesText) return std::string("--types: Too many file extensions.");
        // Spelling out the full list itself counts as a refusal, just like a malformed list.
        if (!validFileTypes(*options.types) || *options.types == kAllExtensions)
            return "--types needs extensions separated by commas, such as jpg,jpeg,png, not '" +
                   *options.types + "'";
        criteria.fileTypes = asciiLower(*options.types);
    }
    if (options.since || options.until) {
        criteria.dateFilter = true;
        // Each tuple holds the given option, the criterion date it sets, and the option's name
        // used in the refusal.
        for (const auto& [given, date, name] : {std::tuple{&options.since, &criteria.from, "--since"},
                                                std::tuple{&options.until, &criteria.to, "--until"}}) {
            if (!*given) continue;
            const auto parsed = parseDate(**given);
            if (!parsed) return std::string(name) + " needs a date as YYYY-MM-DD from 1970 on, not '" + **given + "'";
            *date = *parsed;
        }
        // When only one of the two dates is given, the other keeps its value from
        // defaultCriteria().
        if (criteria.from > criteria.to) return std::string("From Date can't be after To Date.");
    }
    if (options.minSize && options.maxSize) return std::string("--min-size and --max-size cannot be combined.");
    // At most one size option is set at this point, and the size filter's mode follows which one
    // it is.
    if (const auto& size = options.minSize ? options.minSize : options.maxSize) {
        const auto kb = wholeNumber(*size);
        // The number is checked against the range kMinSearchKb to kMaxSearchKb.
        if (!kb || *kb < kMinSearchKb || *kb > kMaxSearchKb)
            return std::string(options.minSize ? "--min-size" : "--max-size") +
                   " needs a whole number of KB from 1 to 100000, not '" + *size + "'";
        criteria.sizeFilter = true;
        criteria.sizeMode = options.minSize ? SizeMode::AtLeast : SizeMode::AtMost;
        criteria.sizeKb = *kb;
    }
    if (options.name) {
        if (options.name->empty()) return std::string("Filter results by name is empty.");
        // The length is measured with characterCount, against kMaxNameText.
        if (characterCount(*options.name) > kMaxNameText)
            return std::string("--name: Max file name search size is: 15 characters.");
        criteria.nameFilter = true;
        criteria.nameText = *options.name;
    }
    return criteria;
}

}  // namespace

int runLoad(CliContext& context) {
    const CliOptions& options = context.options();
    auto parsed = criteriaOf(options);
    if (const auto* refusal = std::get_if<std::string>(&parsed)) {
        tell("load: " + *refusal);
        return kExitUsage;
    }
    const SearchCriteria& criteria = std::get<SearchCriteria>(parsed);
    // A value here is the exit code to stop with; nullopt means the vault is ready for storing.
    if (const std::optional<int> stopped = openForStoring(context)) return *stopped;

    const SearchResult found = fileSearch(criteria, context.vaultPath());
    std::vector<std::string> log;
    for (const UnreadableFolder& folder : found.unreadable) log.push_back(unreadableFolderLine(folder));
    for (const std::string& line : log) tell(line);
    if (found.files.empty()) {
        tell("No files were found.");
        // No files with no unreadable folders is a success; otherwise the skipped folders count as
        // a failure.
        return log.empty() ? kExitOk : kExitItemsFailed;
    }

    TerminalProgress& progress = context.progress();
    progress.setRange(0, static_cast<int>(found.files.size()));
    progress.showBar(true);
    const VaultFiles vaultFiles(context.vaultPath());
    // hardware_concurrency may return 0, so at least one worker is used when --jobs is absent.
    StoreEngine engine({context.vaultPath(), context.filters(),
                        options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()))});
    // The engine numbers what it is given; the vault's own files never reach it.
    std::vector<size_t> engineIndex;
    // Keyed by each file's position in found.files, so the lines print in search order.
    std::map<size_t, std::string> lines;
    for (size_t index = 0; index < found.files.size(); ++index) {
        const std::string& path = found.files[index];
        // Files that belong to the vault get an "unable to add" line and are never submitted.
        if (vaultFiles.holds(path)) {
            lines.emplace(index, unableToAdd(path));
            continue;
        }
        engine.submit({path, options.description, options.category, SameAs::AnyRevision, EmptyFiles::Stored});
        // engineIndex[k] is the position of the k-th submitted file. With files {a, vault file,
        // b}, b is engine number 1 and engineIndex is {0, 2}.
        engineIndex.push_back(index);
    }
    // Every submission happens before close. The loop below only drains reports until done().
    engine.close();

    size_t stored = 0;
    size_t unchanged = 0;
    size_t reported = 0;
    while (!engine.done()) {
        // Each pass takes reports with a 100 ms limit and then repaints, so the bar keeps updating
        // while workers are busy.
        for (StoreReport& report : engine.takeReports(std::chrono::milliseconds(100))) {
            const size_t index = engineIndex[report.index];
            ++reported;
            // A stored file adds no line. Every other status adds one, unchanged files included.
            if (report.result.status == StoreStatus::Stored) {
                ++stored;
                continue;
            }
            if (report.result.status == StoreStatus::Unchanged) ++unchanged;
            lines.emplace(index, loadLogLine(found.files[index], report.result));
        }
        progress.setPosition(static_cast<int>(reported));
        progress.repaint();
    }
    progress.showBar(false);
    // In the order of the files, whatever order the workers finished in.
    for (auto& [index, line] : lines) {
        tell(line);
        log.push_back(std::move(line));
    }
    // The change log gets an entry only when no line at all was logged: no unreadable folder, no
    // vault file, and every submitted file stored.
    if (log.empty()) context.changeLog().write(context.vault(), "Darar Uvid");
    // Unchanged lines are subtracted; the rest count as failures. For example, 2 unreadable
    // folders, 1 vault file, 3 unchanged and 1 failed store give 7 - 3 = 4.
    const size_t failed = log.size() - unchanged;
    tell("Loaded " + std::to_string(stored) + ", unchanged " + std::to_string(unchanged) + ", failed " +
         std::to_string(failed) + ".");
    return failed > 0 ? kExitItemsFailed : kExitOk;
}

}  // namespace arkelon::cli
