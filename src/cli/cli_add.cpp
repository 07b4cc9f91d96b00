/*
 * Adds the files named on the command line to the vault. A Planner turns each operand into full
 * paths in a FilePlan, walking folders only with --recursive and skipping the vault's own files. A
 * StoreEngine then stores the planned files in parallel jobs. runAdd collects the engine's
 * reports, buffers any that arrive early, and tells each result in plan order while it moves the
 * progress bar. Stored paths go to the change log, and failures from both planning and storing set
 * the exit status; openForStoring must let the run go on first.
 */
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/committed_lines.h"
#include "cli/store_checks.h"
#include "core/common/reason.h"
#include "core/ops/store_engine.h"
#include "core/ops/store_file.h"
#include "core/ops/vault_files.h"
#include "core/ports/reason_text.h"
#include "core/store/revisions.h"

namespace fs = std::filesystem;

namespace arkelon::cli {

namespace {

// The files to add, as full paths, in a stable order. The vault itself and its journal are
// never added to it.
struct FilePlan {
    // Full, lexically normal paths; a file's position here is the index its StoreReport carries
    // back.
    std::vector<std::string> files;
    // Operands and folders that could not be read, and folders given without --recursive; they
    // start the final failed count.
    int failures = 0;
};

class Planner {
public:
    Planner(const std::string& vaultPath, bool recursive)
        : vaultFiles_(vaultPath), recursive_(recursive) {}

    void addOperand(const std::string& operand, FilePlan& plan) const {
        // Gives each file one spelling: run from /home/u, "./docs/../a.txt" becomes
        // "/home/u/a.txt".
        const std::string path = fs::absolute(operand).lexically_normal().string();
        std::error_code error;
        // fs::status follows links, so a link named on the command line to a folder counts as a
        // folder here, unlike links found inside a folder.
        const fs::file_status status = fs::status(path, error);
        if (error) {
            tell("Unable to read " + operand + ": " + systemErrorText(error.value()));
            ++plan.failures;
        } else if (fs::is_directory(status)) {
            if (!recursive_) {
                tell(operand + " is a folder; add --recursive to add the files it holds.");
                ++plan.failures;
                return;
            }
            addFolder(path, plan);
        } else {
            // Anything not a folder goes to addFile without further checks on its type.
            addFile(path, plan);
        }
    }

private:
    void addFile(const std::string& path, FilePlan& plan) const {
        // A skipped vault file is told but does not count as a failure.
        if (vaultFiles_.holds(path)) {
            tell("Skipped " + path + ": it is the vault itself.");
            return;
        }
        plan.files.push_back(path);
    }

    // Folder by folder, so that a folder that cannot be read is told and the others are still
    // added. Links to folders are not followed, so no loop can form.
    void addFolder(const std::string& top, FilePlan& plan) const {
        std::vector<std::string> found;
        std::vector<std::string> pending{top};
        while (!pending.empty()) {
            // pending is used as a stack, so folders are walked depth first; the order found does
            // not matter because it is sorted afterwards.
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            std::error_code error;
            fs::directory_iterator walk(folder, error);
            // increment(error) stops the loop at the first listing error, and the entries found
            // before it are still kept.
            for (; !error && walk != fs::directory_iterator(); walk.increment(error)) {
                std::error_code typeError;
                // symlink_status does not follow links, so a link to a folder is never descended.
                // is_regular_file does follow them, so a link to a file is added. An entry whose
                // type cannot be read is neither, and it is dropped without a word.
                if (fs::is_directory(walk->symlink_status(typeError)))
                    pending.push_back(walk->path().string());
                else if (walk->is_regular_file(typeError))
                    found.push_back(walk->path().string());
            }
            if (error) {
                tell("Unable to read the folder " + folder + ": " + systemErrorText(error.value()));
                ++plan.failures;
            }
        }
        // Sorting across all folders gives an order that depends neither on the directory listing
        // nor on the stack.
        std::sort(found.begin(), found.end());
        for (const std::string& path : found) addFile(path, plan);
    }

    VaultFiles vaultFiles_;
    bool recursive_;
};

// Tells what happened to one file; the window's add without its questions: an unchanged file
// is skipped, anything else becomes the next revision, nothing stored is ever replaced.
void tellResult(CliContext& context, const std::string& path, const StoreFileResult& result) {
    // A stored file says nothing here; it is counted by the caller and may have been told by
    // --committed.
    switch (result.status) {
        case StoreStatus::Stored: break;
        case StoreStatus::Unchanged: showInformation(context.prompts(), plainText(result.reason)); break;
        case StoreStatus::Refused:
        case StoreStatus::Failed:
        case StoreStatus::NoRevisionLeft:
            // A nonzero readError means the file itself could not be read, so the system's text is
            // told; otherwise the store's reason is told.
            showError(context.prompts(), result.readError != 0
                                             ? "Unable to read " + path + ": " + systemErrorText(result.readError)
                                             : plainText(result.reason));
            break;
    }
}

// Comma-separated with no spaces: {"/a", "/b"} gives "/a,/b", and an empty list gives "".
std::string joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += (text.empty() ? "" : ",") + path;
    return text;
}

}  // namespace

int runAdd(CliContext& context) {
    const CliOptions& options = context.options();
    // A returned value is the exit status of a run that must stop; nullopt lets it go on.
    if (const std::optional<int> stopped = openForStoring(context)) return *stopped;

    FilePlan plan;
    const Planner planner(context.vaultPath(), options.recursive);
    // operands[0] is the vault path, so the files start at index 1.
    for (size_t i = 1; i < options.operands.size(); ++i) planner.addOperand(options.operands[i], plan);

    TerminalProgress& progress = context.progress();
    progress.setRange(0, static_cast<int>(plan.files.size()));
    progress.showBar(true);
    StoreEngine engine({context.vaultPath(), context.filters(),
                        options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()))});
    for (const std::string& path : plan.files) engine.submit({path, options.description, options.category});
    // Tells the engine no more files come, so that it can finish.
    engine.close();

    // Reports arrive in any order; they are told in the order of the files.
    std::map<size_t, StoreFileResult> arrived;
    size_t told = 0;
    std::vector<std::string> stored;
    int unchanged = 0;
    int failures = plan.failures;
    // Ends once every file is told or the engine reports it is done.
    while (told < plan.files.size() && !engine.done()) {
        // The 100 ms limit lets the progress bar repaint even while no report arrives.
        for (StoreReport& report : engine.takeReports(std::chrono::milliseconds(100))) {
            // --committed lines are told as stores report, in arrival order, unlike the result
            // lines below.
            if (options.committed && report.result.status == StoreStatus::Stored)
                tellCommitted(plan.files[report.index], report.result.revision);
            arrived.emplace(report.index, std::move(report.result));
        }
        // Tells buffered results for as long as the next index is present. With told at 2 and {3,
        // 4} buffered, nothing is told; once 2 arrives, files 2, 3 and 4 are told and told becomes
        // 5.
        for (auto next = arrived.find(told); next != arrived.end(); next = arrived.find(++told)) {
            const std::string& path = plan.files[told];
            tellResult(context, path, next->second);
            switch (next->second.status) {
                case StoreStatus::Stored: stored.push_back(path); break;
                case StoreStatus::Unchanged: ++unchanged; break;
                case StoreStatus::Refused:
                case StoreStatus::Failed:
                case StoreStatus::NoRevisionLeft: ++failures; break;
            }
            arrived.erase(next);
        }
        // Shows the file now awaited, or nothing once all are told.
        progress.setStatus(told < plan.files.size() ? shortName(plan.files[told]) : std::string());
        progress.setPosition(static_cast<int>(told));
        progress.repaint();
    }
    progress.showBar(false);
    // The change log is written only when at least one file was stored.
    if (!stored.empty()) context.changeLog().write(context.vault(), "Added: " + joined(stored));
    tell("Added " + std::to_string(stored.size()) + ", unchanged " + std::to_string(unchanged) + ", failed " +
         std::to_string(failures) + ".");
    // Planning failures count here as well, so an unreadable operand alone fails the run.
    return failures > 0 ? kExitItemsFailed : kExitOk;
}

}  // namespace arkelon::cli
