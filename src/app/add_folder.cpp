#include "app/add_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <thread>

#include "app/add_file.h"
#include "app/categories.h"
#include "app/main_state.h"
#include "core/common/path_rules.h"
#include "core/ops/folder_walk.h"
#include "core/ops/store_engine.h"
#include "core/ops/vault_files.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/result_log.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

namespace {

using Clock = std::chrono::steady_clock;

// How long the window waits for reports before it repaints and looks at the keyboard.
constexpr auto kReportWait = std::chrono::milliseconds(50);
constexpr auto kRepaintInterval = std::chrono::milliseconds(40);
// Files handed to the engine ahead of their reports. The engine bounds the bytes in flight
// itself; this bounds the work the window does between two looks at the keyboard.
constexpr size_t kSubmittedAhead = 256;

struct LoadChoices {
    std::string category = "none";
    std::string description = "none";
    bool folderAsDescription = false;
};

std::string unableToAdd(const std::string& path) { return "Unable to add: " + shortName(path) + "."; }
std::string fileIsEmpty(const std::string& path) { return "File is empty: " + shortName(path) + "."; }

// The log line of a file the engine did not store.
std::string lineFor(const std::string& path, const StoreFileResult& result) {
    if (result.status == StoreStatus::Unchanged) return unableToAdd(path) + " Vault's copy is identical.";
    // Emptied since the window looked at it.
    if (result.status == StoreStatus::Refused && result.readError == 0 && result.reason.headline == fileIsEmpty(path))
        return fileIsEmpty(path);
    return unableToAdd(path);
}

ListServices quietServices(const ListServices& services) {
    ListServices quiet = services;
    quiet.tip = nullptr;
    return quiet;
}

void tellListChanged(FolderLoadContext& context) {
    if (context.listChanged) context.listChanged();
}

// The files to load, with a line for every folder that could not be read.
FolderFiles collect(FolderLoadContext& context, const std::string& path, bool subfolders) {
    Progress& progress = context.services.progress;
    progress.setWaitCursor(true);
    auto lastPaint = Clock::now();
    FolderFiles collected = collectFolderFiles(path, subfolders, [&](const std::string& file) {
        progress.setStatus("Collecting Files: " + shortName(file));
        if (Clock::now() - lastPaint < kRepaintInterval) return;
        progress.repaint();
        lastPaint = Clock::now();
    });
    progress.setStatus("");
    progress.setWaitCursor(false);
    return collected;
}

LoadChoices askChoices(FolderLoadContext& context) {
    Prompts& prompts = context.services.prompts;
    LoadChoices choices;
    if (askYesNo(prompts, "Do you want to assign one category to all folder items?     ")) {
        const CategoryChoice choice = chooseCategory(prompts, context.state.vault.connection.get(), "");
        if (choice.chosen) choices.category = choice.category;
        if (choice.tableChanged) {
            context.state.list.refillCategories(context.state.vault.connection.get());
            tellListChanged(context);
        }
    }
    if (askYesNo(prompts, "Do you want to assign one description to all folder items?     \nChoose \"No\" to use "
                          "folder's name or no description at all instead.     ")) {
        if (const auto entered = prompts.enterText({"Add Description", TextEntryMode::Description, {}, {}}))
            choices.description = entered->text;
    } else {
        choices.folderAsDescription =
            askYesNo(prompts, "Do you want to use item's folder name as description instead?     ");
    }
    return choices;
}

// What became of one file, told in the order of the files.
struct FileEnd {
    std::optional<ItemRow> stored;
    std::string line;
};

class FolderLoad {
public:
    FolderLoad(FolderLoadContext& context, const std::vector<std::string>& files, const LoadChoices& choices)
        : context_(context),
          files_(files),
          choices_(choices),
          shownCategory_(context.state.list.shownCategory()),
          vaultFiles_(context.state.vault.path),
          engine_({context.state.vault.path, context.state.filters,
                   static_cast<unsigned>(std::clamp(context.state.boost, settings::kMinBoost, settings::kMaxBoost))}) {}

    // Runs until every file has its end; true when the user cancelled.
    bool run() {
        Progress& progress = context_.services.progress;
        Prompts& prompts = context_.services.prompts;
        bool cancelled = false;
        while (!engine_.done()) {
            if (!cancelled) submitAhead();
            for (StoreReport& report : engine_.takeReports(kReportWait)) {
                ++reported_;
                const size_t index = engineIndex_[report.index];
                const std::string& path = files_[index];
                if (report.result.status == StoreStatus::Stored)
                    ends_[index] = {rowOf(path, report.result), {}};
                else
                    ends_[index] = {std::nullopt, lineFor(path, report.result)};
            }
            tellInOrder();
            showProgress();
            if (!cancelled && userCancelled(progress, prompts)) {
                cancelled = true;
                engine_.cancel();
            }
        }
        // Files the engine never reached after a cancel are not in the vault.
        for (size_t index = told_; index < files_.size(); ++index)
            if (!ends_.contains(index)) ends_[index] = {std::nullopt, unableToAdd(files_[index])};
        tellInOrder();
        return cancelled;
    }

    const std::vector<std::string>& log() const { return log_; }
    bool allShown() const { return allShown_; }

private:
    std::string descriptionOf(const std::string& path) const {
        return choices_.folderAsDescription ? std::string(folderPart(path)) : choices_.description;
    }

    ItemRow rowOf(const std::string& path, const StoreFileResult& result) const {
        return makeItemRow(path, descriptionOf(path), result.date, result.revision, result.regsize, choices_.category,
                           "none");
    }

    // The window's own look at each file: what cannot be stat'ed or is empty never reaches
    // the engine, nor do the vault file and its journal.
    void submitAhead() {
        while (submitted_ < files_.size() && submitted_ - reported_ - refusedHere_ < kSubmittedAhead) {
            const size_t index = submitted_++;
            const std::string& path = files_[index];
            struct stat info {};
            if (::stat(path.c_str(), &info) != 0 || info.st_size < 1) {
                refuse(index, fileIsEmpty(path));
            } else if (vaultFiles_.holds(info)) {
                refuse(index, unableToAdd(path));
            } else {
                // The engine numbers the files it is given in order; the refused ones it never sees.
                engine_.submit({path, descriptionOf(path), choices_.category});
                engineIndex_.push_back(index);
            }
        }
        if (submitted_ == files_.size()) engine_.close();
    }

    void refuse(size_t index, std::string line) {
        ++refusedHere_;
        ends_[index] = {std::nullopt, std::move(line)};
    }

    // Rows join the list and lines the log in the order of the files, whatever order the
    // workers finished in.
    void tellInOrder() {
        AddOutcome fresh;
        for (auto next = ends_.find(told_); next != ends_.end(); next = ends_.find(++told_)) {
            FileEnd& end = next->second;
            if (end.stored) {
                const bool listed = shownCategory_ == choices_.category || shownCategory_ == kAllCategories;
                if (!listed) allShown_ = false;
                fresh.items.push_back({std::move(*end.stored), listed, false});
            } else {
                log_.push_back(std::move(end.line));
            }
            ends_.erase(next);
        }
        if (fresh.items.empty()) return;
        context_.state.list.applyAdded(context_.services, fresh);
        tellListChanged(context_);
    }

    void showProgress() {
        Progress& progress = context_.services.progress;
        const size_t shown = std::min(told_, files_.size() - 1);
        progress.setStatus("Adding " + std::to_string(told_) + " ( " + shortName(files_[shown]) + " ) from a list of " +
                           std::to_string(files_.size()) + "...");
        progress.setPosition(static_cast<int>(told_));
        progress.repaint();
    }

    FolderLoadContext& context_;
    const std::vector<std::string>& files_;
    const LoadChoices& choices_;
    const std::string shownCategory_;
    const VaultFiles vaultFiles_;
    StoreEngine engine_;
    std::vector<size_t> engineIndex_;
    std::map<size_t, FileEnd> ends_;
    std::vector<std::string> log_;
    size_t submitted_ = 0;
    size_t reported_ = 0;
    size_t refusedHere_ = 0;
    size_t told_ = 0;
    bool allShown_ = true;
};

}  // namespace

void addFolderToVault(FolderLoadContext& context) {
    Prompts& prompts = context.services.prompts;
    std::optional<std::string> chosen = prompts.chooseFolder({"Select Folder To Add...", {}, {}, {}});
    if (!chosen) return;
    std::string path = std::move(*chosen);
    if (std::filesystem::path(path).lexically_normal() == "/") {
        showError(prompts, "Please select only folders and not drives.     \nFor drives, use \"Darar Uvid\" instead.     ");
        path.clear();
    }
    addFolder(context, path);
}

void addFolder(FolderLoadContext& context, const std::string& path) {
    if (path.empty()) return;
    MainState& state = context.state;
    Prompts& prompts = context.services.prompts;
    Progress& progress = context.services.progress;

    const bool subfolders = askYesNo(prompts, "Do you want to add all subfolders as well?     ");
    const FolderFiles collected = collect(context, path, subfolders);
    std::vector<std::string> log;
    for (const UnreadableFolder& folder : collected.unreadable)
        log.push_back("Unable to read folder: " + folder.path + ". " + systemErrorText(folder.error));
    if (collected.files.empty()) {
        if (log.empty())
            showError(prompts, path + " is empty.     ");
        else
            context.resultLog.show(std::string(kFolderLogCaption), log);
        return;
    }

    if (state.list.filterOn()) {
        ListServices quiet = quietServices(context.services);
        state.list.filterOff(quiet);
        tellListChanged(context);
    }
    const LoadChoices choices = askChoices(context);

    const std::vector<std::string>& files = collected.files;
    progress.showBar(true);
    progress.setRange(0, static_cast<int>(std::min<size_t>(files.size(), std::numeric_limits<int>::max())));
    progress.setStatus("Adding Folder To Vault - Press ESC key to cancel...");
    progress.repaint();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state.list.setSelectedRow(-1);
    tellListChanged(context);

    FolderLoad load(context, files, choices);
    const bool cancelled = load.run();
    log.insert(log.end(), load.log().begin(), load.log().end());

    state.list.count(state.vault.connection.get());
    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");
    tellListChanged(context);

    // A cancelled load has lines for the files it did not add, so it never claims success.
    if (log.empty() && !cancelled) {
        state.changeLog.write(state.vault, "Added Folder: " + path);
        std::string text = "All files were added successfully.     \n";
        if (!load.allShown()) text += "However, you will not see them until you change your current category.      ";
        showInformation(prompts, text);
    } else {
        context.resultLog.show(std::string(kFolderLogCaption), log);
    }
}

}  // namespace arkelon
