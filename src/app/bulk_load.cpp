#include "app/bulk_load.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>

#include "app/add_file.h"
#include "app/categories.h"
#include "app/main_state.h"
#include "core/common/path_rules.h"
#include "core/ops/load_log.h"
#include "core/ops/store_engine.h"
#include "core/ops/vault_files.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/result_log.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

namespace {

// How long the window waits for reports before it repaints and looks at the keyboard.
constexpr auto kReportWait = std::chrono::milliseconds(50);
// Files handed to the engine ahead of their reports. The engine bounds the bytes in flight
// itself; this bounds the work the window does between two looks at the keyboard.
constexpr size_t kSubmittedAhead = 256;

struct LoadChoices {
    std::string category = "none";
    std::string description = "none";
    bool folderAsDescription = false;
};

ListServices quietServices(const ListServices& services) {
    ListServices quiet = services;
    quiet.tip = nullptr;
    return quiet;
}

void tellListChanged(FolderLoadContext& context) {
    if (context.listChanged) context.listChanged();
}

LoadChoices askChoices(FolderLoadContext& context, const std::string& categoryQuestion) {
    Prompts& prompts = context.services.prompts;
    LoadChoices choices;
    if (askYesNo(prompts, categoryQuestion)) {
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
    FolderLoad(FolderLoadContext& context, const std::vector<std::string>& files, const LoadChoices& choices,
               const BulkLoadKind& kind)
        : context_(context),
          kind_(kind),
          files_(files),
          choices_(choices),
          shownCategory_(context.state.list.shownCategory()),
          vaultFiles_(context.state.vault.path),
          engine_({context.state.vault.path, context.state.filters,
                   static_cast<unsigned>(std::clamp(context.state.boost, settings::kMinBoost, settings::kMaxBoost))}) {}

    // Runs until every file has its end; true when the user cancelled.
    bool run() {
        Progress& progress = context_.services.progress;
        while (!engine_.done()) {
            if (!cancelled_) submitAhead();
            takeReports(kReportWait);
            if (!cancelled_ && progress.takeEscape()) {
                // Nothing is stored while the question is open, and the status line shows
                // what was. A big file being written is finished first.
                progress.setWaitCursor(true);
                engine_.pause();
                progress.setWaitCursor(false);
                takeReports(std::chrono::milliseconds(0));
                cancelled_ = confirmCancel(context_.services.prompts);
                if (cancelled_)
                    engine_.cancel();
                else
                    engine_.resume();
            }
        }
        // Files the engine never reached after a cancel are not in the vault.
        for (size_t index = told_; index < files_.size(); ++index)
            if (!ends_.contains(index)) ends_[index] = {std::nullopt, cancelledLine(files_[index])};
        tellInOrder();
        // After a cancel the log names every file: first those not stored, then the others.
        if (cancelled_) log_.insert(log_.end(), added_.begin(), added_.end());
        return cancelled_;
    }

    const std::vector<std::string>& log() const { return log_; }
    bool allShown() const { return allShown_; }

private:
    void takeReports(std::chrono::milliseconds wait) {
        for (StoreReport& report : engine_.takeReports(wait)) {
            ++reported_;
            const size_t index = engineIndex_[report.index];
            const std::string& path = files_[index];
            if (report.result.status == StoreStatus::Stored)
                ends_[index] = {rowOf(path, report.result), {}};
            else
                ends_[index] = {std::nullopt, loadLogLine(path, report.result)};
            lastEnded_ = index;
        }
        tellInOrder();
        showProgress();
    }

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
            if (::stat(path.c_str(), &info) != 0) {
                refuse(index, kind_.unreadableIsEmpty ? fileIsEmpty(path) : unableToAdd(path));
            } else if (info.st_size < 1 && !kind_.storesEmptyFiles) {
                refuse(index, fileIsEmpty(path));
            } else if (vaultFiles_.holds(info)) {
                refuse(index, unableToAdd(path));
            } else {
                // The engine numbers the files it is given in order; the refused ones it never sees.
                const EmptyFiles empty = kind_.storesEmptyFiles ? EmptyFiles::Stored : EmptyFiles::Refused;
                engine_.submit({path, descriptionOf(path), choices_.category, SameAs::AnyRevision, empty});
                engineIndex_.push_back(index);
            }
        }
        if (submitted_ == files_.size()) engine_.close();
    }

    void refuse(size_t index, std::string line) {
        ++refusedHere_;
        lastEnded_ = index;
        ends_[index] = {std::nullopt, std::move(line)};
    }

    // Rows join the list and lines the log in the order of the files, whatever order the
    // workers finished in.
    void tellInOrder() {
        AddOutcome fresh;
        for (auto next = ends_.find(told_); next != ends_.end(); next = ends_.find(++told_)) {
            FileEnd& end = next->second;
            if (end.stored) {
                added_.push_back(addedLine(files_[told_]));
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

    // Counts every file that has its end, also those that finished ahead of the list's order.
    void showProgress() {
        Progress& progress = context_.services.progress;
        const size_t ended = told_ + ends_.size();
        progress.setStatus(kind_.verb + std::to_string(ended) + " ( " + shortName(files_[lastEnded_]) +
                           " ) from a list of " + std::to_string(files_.size()) + "...");
        progress.setPosition(static_cast<int>(ended));
        progress.repaint();
    }

    FolderLoadContext& context_;
    const BulkLoadKind& kind_;
    const std::vector<std::string>& files_;
    const LoadChoices& choices_;
    const std::string shownCategory_;
    const VaultFiles vaultFiles_;
    StoreEngine engine_;
    std::vector<size_t> engineIndex_;
    std::map<size_t, FileEnd> ends_;
    std::vector<std::string> log_;
    std::vector<std::string> added_;
    size_t submitted_ = 0;
    size_t reported_ = 0;
    size_t refusedHere_ = 0;
    size_t told_ = 0;
    size_t lastEnded_ = 0;
    bool allShown_ = true;
    bool cancelled_ = false;
};

}  // namespace

void runBulkLoad(FolderLoadContext& context, const std::vector<std::string>& files, const BulkLoadKind& kind,
                 std::vector<std::string> log) {
    MainState& state = context.state;
    Prompts& prompts = context.services.prompts;
    Progress& progress = context.services.progress;

    if (state.list.filterOn()) {
        ListServices quiet = quietServices(context.services);
        state.list.filterOff(quiet);
        tellListChanged(context);
    }
    const LoadChoices choices = askChoices(context, kind.categoryQuestion);

    progress.showBar(true);
    progress.setRange(0, static_cast<int>(std::min<size_t>(files.size(), std::numeric_limits<int>::max())));
    progress.setStatus(kind.title);
    progress.repaint();
    progress.hold(std::chrono::milliseconds(100));
    state.list.setSelectedRow(-1);
    tellListChanged(context);

    bool cancelled = false;
    bool allShown = true;
    if (!files.empty()) {
        FolderLoad load(context, files, choices, kind);
        cancelled = load.run();
        log.insert(log.end(), load.log().begin(), load.log().end());
        allShown = load.allShown();
    }

    state.list.count(state.vault.connection.get());
    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");
    tellListChanged(context);

    // A cancelled load has lines for the files it did not add, so it never claims success.
    if (log.empty() && !cancelled) {
        state.changeLog.write(state.vault, kind.changeLogText);
        std::string text = "All files were added successfully.     \n";
        if (!allShown) text += "However, you will not see them until you change your current category.      ";
        showInformation(prompts, text);
    } else {
        context.resultLog.show(kind.logCaption, log);
    }
}

}  // namespace arkelon
