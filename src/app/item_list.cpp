/*
 * Keeps the main window's item list in step with the vault. load opens the vault and fills rows_
 * and cache_ with shared, immutable ItemRow objects. The category, filter and sort commands
 * rebuild rows_ from the cache when it can serve them, and from vault queries otherwise. cache_
 * holds every loaded item while rows_ holds only what the view shows, so both vectors point at the
 * same row objects and updates swap pointers in both. Adds, edits and removals go through
 * applyAdded, updateRow, dropRow and removeRow so the cache and the view stay consistent.
 */
#include "app/item_list.h"

#include <algorithm>
#include <chrono>

#include "app/add_file.h"
#include "core/common/path_rules.h"
#include "core/common/size_text.h"
#include "core/pack/compression_filters.h"
#include "core/ports/file_type_names.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/settings/program_folders.h"
#include "core/store/category_store.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"
#include "core/store/item_updates.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "core/store/vault_queries.h"

namespace arkelon {

namespace {

using Clock = std::chrono::steady_clock;

// Painting the status line for every row would cost more than the load itself; a few dozen
// paints a second look the same.
constexpr auto kRepaintInterval = std::chrono::milliseconds(40);

// Passed to Progress::hold after a status change that should be seen before the work that follows
// it.
constexpr auto kStatusHold = std::chrono::milliseconds(100);

// Indexed by sort column for the resort question; each entry ends in a space so the direction word
// follows directly.
const char* const kColumnWords[kSortColumns] = {"file name ", "file description ", "file modified date ",
                                                "file size ", "file revision "};

// Descriptions and None both search the description column.
FilterColumn filterColumn(FilterMode mode) {
    switch (mode) {
        case FilterMode::FileNames: return FilterColumn::FileName;
        case FilterMode::Labels: return FilterColumn::Label;
        default: return FilterColumn::Description;
    }
}

// ASCII case-insensitive search for an already lowercased needle, without copying the text.
bool containsNoCase(std::string_view text, std::string_view lowerNeedle) {
    // Only ASCII A to Z is folded, so other bytes must match exactly. An empty needle matches any
    // non-empty text but not an empty one, because std::search then returns text.begin(), which
    // equals end for empty text.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                       [&](char a, char b) { return lower(a) == b; }) != text.end();
}

// Picks the same field that filterColumn names for the vault query, so cache matches and query
// matches agree.
const std::string& filterField(const ItemRow& row, FilterMode mode) {
    switch (mode) {
        case FilterMode::FileNames: return row.fileName;
        case FilterMode::Labels: return row.label;
        default: return row.description;
    }
}

}  // namespace

ItemRow makeItemRow(const ItemRecord& record) {
    return makeItemRow(record.name, record.description, record.date, record.revision, record.regsize, record.category,
                       record.label);
}

// The row key is built from the full name and the revision, while the shown file name is only
// fileNamePart of the name. The size column is the text of regsize, the original file size.
ItemRow makeItemRow(const std::string& name, const std::string& keyword, const std::string& date, int64_t revision,
                    int64_t regsize, const std::string& category, const std::string& label) {
    return ItemRow{ItemKey{name, revision}.rowKey(),
                   std::string(fileNamePart(name)),
                   keyword,
                   date,
                   sizeText(regsize),
                   std::to_string(revision),
                   category,
                   label};
}

// Index 0 and any index outside categories_ both read as "all categories".
std::string ItemList::shownCategory() const {
    return categoryIndex_ > 0 && categoryIndex_ < static_cast<int>(categories_.size()) ? categories_[categoryIndex_]
                                                                                         : std::string(kAllCategories);
}

// rows_ and the selection are cleared before the vault opens, so a failed open leaves an empty
// view; the cache is left as it was in that case.
bool ItemList::load(ListServices& services, bool clearCache, bool showProgress, bool fullOpen) {
    Progress& progress = services.progress;
    OpenVault& vault = services.vault;
    rows_.clear();
    selectedRow_ = -1;
    progress.setWaitCursor(true);
    const Outcome opened = fullOpen ? openVaultFull(vault, progress, services.hooks) : reopenVault(vault, progress);
    showOutcome(services.prompts, opened);
    if (!opened) {
        vault.path.clear();
        total_ = 0;
        progress.setWaitCursor(false);
        return false;
    }
    // total_ is read before any rows, so the progress range and the reserve calls both use it.
    sqlite3* db = vault.connection.get();
    total_ = countItems(db);
    if (clearCache) releaseCache(progress);
    if (showProgress) {
        progress.setStatus("Verifying Vault: " + std::string(fileNamePart(vault.path)) + " - Please wait...");
        progress.repaint();
        progress.hold(kStatusHold);
        progress.setRange(0, total_);
        progress.showBar(true);
    }
    services.filters = loadFilters(services.folders);

    // A full load streams every listed item, in sortTail_ order, into both vectors as one shared
    // row each. The status line is repainted at most once per kRepaintInterval. Without clearCache
    // only the shown category is queried, and the cache stays as it is.
    if (clearCache) {
        cache_.reserve(static_cast<size_t>(total_));
        rows_.reserve(static_cast<size_t>(total_));
        const std::string ofTotal = "from a list of " + std::to_string(total_) + "...";
        auto lastPaint = Clock::now();
        int n = 0;
        forEachListedItem(db, sortTail_, [&](const ItemRecord& record) {
            ++n;
            auto row = std::make_shared<const ItemRow>(makeItemRow(record));
            rows_.push_back(row);
            cache_.push_back(std::move(row));
            if (showProgress && Clock::now() - lastPaint >= kRepaintInterval) {
                progress.setPosition(n);
                progress.setStatus("Loading " + std::to_string(n) + " ( " + cache_.back()->fileName + " ) " + ofTotal);
                progress.repaint();
                lastPaint = Clock::now();
            }
        });
    } else {
        appendRows(listedItemsOfCategory(db, shownCategory(), sortTail_));
    }
    // A list cut short by another program's lock must not pass for the whole vault.
    if (vault.connection.heldElsewhere()) showError(services.prompts, vaultInUseText(vault.path));
    if (!rows_.empty()) selectedRow_ = 0;
    if (showProgress) {
        progress.setPosition(0);
        progress.showBar(false);
        progress.setStatus("");
    }
    progress.setWaitCursor(false);
    return true;
}

// A cache-filling load does not look at categoryIndex_, so the index is reset only afterwards.
// refillCategories then remembers "all categories" and rebuilds the list from the freshly opened
// vault.
bool ItemList::loadVault(ListServices& services) {
    const bool opened = load(services, true, true, true);
    categoryIndex_ = 0;
    refillCategories(services.vault.connection.get());
    count(services.vault.connection.get());
    return opened;
}

// Rebuilds the list with "all categories" first and the vault's categories after it. When the
// previously shown name is still present, the index moves to its new position. Otherwise the index
// stays, unless it now points past the end, in which case it falls back to 0.
void ItemList::refillCategories(sqlite3* db) {
    const std::string remembered = shownCategory();
    categories_.assign(1, std::string(kAllCategories));
    for (std::string& category : readCategories(db)) categories_.push_back(std::move(category));
    for (size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i] == remembered) categoryIndex_ = static_cast<int>(i);
    if (categoryIndex_ >= static_cast<int>(categories_.size())) categoryIndex_ = 0;
}

void ItemList::count(sqlite3* db) {
    total_ = countItems(db);
    if (total_ == 0 && filterOn_) clearFilter();
}

// The plain form needs both the filter off and category index 0.
std::string ItemList::countText() const {
    const std::string total = std::to_string(total_);
    if (!filterOn_ && categoryIndex_ == 0) return "Total: " + total;
    return "Total: " + std::to_string(rows_.size()) + " of " + total;
}

// An out-of-range index shows all categories. For index 0 the cached total_ stands in for a count
// query.
void ItemList::showCategory(ListServices& services, int index) {
    if (services.tip) services.tip("This should be used to view items in your vault by its category.");
    if (index < 0 || index >= static_cast<int>(categories_.size())) index = 0;
    categoryIndex_ = index;
    sqlite3* db = services.vault.connection.get();
    const int items = index == 0 ? total_ : countItemsOfCategory(db, categories_[index]);
    // An empty category in a non-empty vault offers to delete it. The view then falls back to all
    // categories whether the user agrees or not and whether the delete succeeds or not.
    if (items == 0 && total_ > 0) {
        if (index > 0 && askYesNo(services.prompts, "No items left. Do you want to remove this category?    ")) {
            if (deleteCategory(db, categories_[index])) categories_.erase(categories_.begin() + index);
        }
        categoryIndex_ = 0;
    }
    rows_.clear();
    selectedRow_ = -1;
    // Cached rows are preferred; the vault is queried only when the cache holds none of the
    // category. With all categories shown and an empty cache, the connection is closed and
    // reopened with a cache refill and no progress bar.
    if (categoryIndex_ > 0) {
        const std::string category = categories_[categoryIndex_];
        appendFromCache([&](const ItemRow& row) { return row.category == category; });
        if (rows_.empty()) appendRows(listedItemsOfCategory(db, category, sortTail_));
    } else {
        appendFromCache([](const ItemRow&) { return true; });
        if (cache_.empty()) {
            services.vault.connection.close();
            load(services, true, false, false);
        }
    }
    if (!rows_.empty()) selectedRow_ = 0;
}

// A cancelled search also turns off a filter that was already on. Any search field other than file
// names or labels searches descriptions.
bool ItemList::filterOn(ListServices& services) {
    if (services.tip) services.tip("This should be used to view items in your vault by description or filename.");
    const auto entered = services.prompts.enterText({"Find Items - Select Filter", TextEntryMode::Search, "", {}});
    if (!entered) {
        clearFilter();
        return false;
    }
    const FilterMode mode = entered->searchField == SearchField::FileNames ? FilterMode::FileNames
                            : entered->searchField == SearchField::Labels  ? FilterMode::Labels
                                                                           : FilterMode::Descriptions;
    return applyFilter(services, mode, entered->text);
}

// The text is wrapped in % for the LIKE query, while the cache is searched with the lowercased
// text: "Tax" gives the pattern "%Tax%" and the needle "tax". A named category narrows both the
// cache scan and the query.
bool ItemList::applyFilter(ListServices& services, FilterMode mode, const std::string& text) {
    sqlite3* db = services.vault.connection.get();
    const std::string pattern = "%" + text + "%";
    const std::string search = asciiLower(text);
    const bool named = categoryIndex_ > 0;
    const std::string category = shownCategory();
    std::vector<RowRef> matches;
    for (const RowRef& row : cache_)
        if ((!named || row->category == category) && containsNoCase(filterField(*row, mode), search))
            matches.push_back(row);
    // Rows from the cache prove the vault has matches; only an empty result needs the count.
    if (matches.empty() && countItemsLike(db, filterColumn(mode), pattern) < 1) {
        clearFilter();
        showError(services.prompts, "No items match your search criteria.     ");
        return false;
    }
    filterOn_ = true;
    filterMode_ = mode;
    rows_ = std::move(matches);
    selectedRow_ = -1;
    // When the cache had no match but the vault count found some, the rows come from a query
    // narrowed the same way.
    if (rows_.empty())
        appendRows(listedItemsLike(db, filterColumn(mode), pattern, named ? std::optional(category) : std::nullopt,
                                   sortTail_));
    if (!rows_.empty()) selectedRow_ = 0;
    return true;
}

// Only the flags change; rows_ stays as it was until the caller refills it.
void ItemList::clearFilter() {
    filterOn_ = false;
    filterMode_ = FilterMode::None;
}

// The temp folder is emptied each time the filter goes off. When the cache yields nothing for the
// shown view, the connection is closed, the encrypt-on-close hook runs if it is set, and the vault
// is fully reopened. The cache is refilled only when all categories are shown; otherwise only that
// category is queried.
void ItemList::filterOff(ListServices& services) {
    if (services.tip) services.tip("This should be used to view items in your vault by description or filename.");
    clearFilter();
    services.progress.setStatus("Recaching Vault Items - Please wait...");
    rows_.clear();
    emptyFolder(services.folders.temp());
    selectedRow_ = -1;
    const bool named = categoryIndex_ > 0;
    const std::string category = shownCategory();
    appendFromCache([&](const ItemRow& row) { return !named || row.category == category; });
    if (rows_.empty()) {
        services.vault.connection.close();
        if (services.hooks.encryptOnClose) services.hooks.encryptOnClose(services.vault);
        load(services, !named, false, true);
    }
    if (!rows_.empty()) selectedRow_ = 0;
    services.progress.setStatus("");
}

// Needs a vault path, a valid column and at least two rows. The column's direction flag flips
// before the question, so a declined question still makes the next click offer the other
// direction. On yes, sortTail_ becomes the column's order expression plus " DESC" or " ASC", the
// filter goes off, and the list is rebuilt by a full reload with the cache refilled and all
// categories shown.
bool ItemList::sortByColumn(ListServices& services, int column) {
    if (services.vault.path.empty() || column < 0 || column >= kSortColumns || rows_.size() <= 1) return false;
    const bool descending = nextDescending_[column];
    nextDescending_[column] = !descending;
    const std::string question = std::string("Do you want to resort by ") + kColumnWords[column] +
                                 (descending ? "descending?      " : "ascending?      ");
    if (!askYesNo(services.prompts, question)) return false;
    sortTail_ = std::string(kListOrderColumns[static_cast<size_t>(column)]) + (descending ? " DESC" : " ASC");
    if (filterOn_) clearFilter();
    services.vault.connection.close();
    selectedRow_ = -1;
    rows_.clear();
    releaseCache(services.progress);
    emptyFolder(services.folders.temp());
    services.progress.setStatus("Sorting " + sortTail_);
    services.progress.hold(kStatusHold);
    load(services, true, true, false);
    categoryIndex_ = 0;
    refillCategories(services.vault.connection.get());
    count(services.vault.connection.get());
    return true;
}

// Joins the category, the label and the file type name with "  -  ", skipping empty values and any
// spelling of "none": category "Work", no label and type "Text" give "Work  -  Text  ". With none
// of these, the stored name is shown, cut to 120 characters plus "...". A selection outside rows_
// or a row key that does not parse gives an empty text.
std::string ItemList::selectedItemStatus(sqlite3* db, const FileTypeNames& types) const {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(rows_.size())) return {};
    const auto key = parseRowKey(rows_[selectedRow_]->rowKey);
    if (!key) return {};
    const std::string label = readItemLabel(db, *key);
    const std::string category = readItemCategory(db, *key);
    const auto shown = [](const std::string& value) { return !value.empty() && asciiLower(value) != "none"; };
    std::string text;
    const auto append = [&text](const std::string& part) { text += (text.empty() ? "" : "  -  ") + part; };
    if (shown(category)) append(category);
    if (shown(label)) append(label);
    if (const std::string type = types.typeName(key->name); !type.empty()) append(type);
    if (text.empty()) return key->name.size() > 120 ? key->name.substr(0, 120) + "..." : key->name;
    return text + "  ";
}

// A replaced revision swaps its row object by key in both vectors, so it keeps its place in the
// list. A new item is always appended to the cache and to the view only when it is listed. The
// selection is cleared and left for the caller to set.
void ItemList::applyAdded(ListServices& services, const AddOutcome& outcome) {
    selectedRow_ = -1;
    if (outcome.filterSwitchedOff && filterOn_) filterOff(services);
    for (const AddedItem& item : outcome.items) {
        auto row = std::make_shared<const ItemRow>(item.row);
        if (item.replaced) {
            for (std::vector<RowRef>* rows : {&cache_, &rows_})
                for (RowRef& shown : *rows)
                    if (shown->rowKey == row->rowKey) shown = row;
            continue;
        }
        cache_.push_back(row);
        if (item.listed) rows_.push_back(std::move(row));
    }
    if (outcome.categoriesChanged) refillCategories(services.vault.connection.get());
}

bool ItemList::updateRow(std::string_view rowKey, const std::function<void(ItemRow&)>& change) {
    // The key may live in a record about to be replaced.
    const std::string key(rowKey);
    bool found = false;
    // Rows are immutable and shared, so each match gets a changed copy. A row present in both
    // vectors is copied and changed once per vector, so `change` must give the same result from
    // the same original. Matching uses the saved old key, so a change to rowKey does not stop the
    // second vector from being found.
    for (std::vector<RowRef>* rows : {&cache_, &rows_})
        for (RowRef& row : *rows) {
            if (row->rowKey != key) continue;
            auto updated = std::make_shared<ItemRow>(*row);
            change(*updated);
            row = std::move(updated);
            found = true;
        }
    return found;
}

// The selection follows the rows: with row 5 selected, dropping row 2 selects row 4. Dropping the
// selected last row selects the new last row, and an emptied list selects -1.
void ItemList::dropRow(std::string_view rowKey) {
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const RowRef& row) { return row->rowKey == rowKey; });
    if (at == rows_.end()) return;
    const int index = static_cast<int>(at - rows_.begin());
    rows_.erase(at);
    if (selectedRow_ > index) --selectedRow_;
    selectedRow_ = std::min(selectedRow_, static_cast<int>(rows_.size()) - 1);
}

void ItemList::clear() {
    rows_.clear();
    cache_.clear();
    selectedRow_ = -1;
}

// Indexes past the end are ignored. The cache loses every entry with the row's key, not only the
// shared object.
void ItemList::removeRow(size_t index) {
    if (index >= rows_.size()) return;
    const std::string key = rows_[index]->rowKey;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    std::erase_if(cache_, [&](const RowRef& row) { return row->rowKey == key; });
}

// removedIndex 0 clamps to row 0, and removedIndex 4 selects row 3.
void ItemList::selectAbove(int removedIndex) {
    selectedRow_ = rows_.empty() ? -1 : std::clamp(removedIndex - 1, 0, static_cast<int>(rows_.size()) - 1);
}

// The view shares the cache's row objects; the rows themselves are not copied.
void ItemList::showEveryCachedRow() {
    clearFilter();
    categoryIndex_ = 0;
    rows_ = cache_;
    selectedRow_ = rows_.empty() ? -1 : 0;
}

void ItemList::appendFromCache(const std::function<bool(const ItemRow&)>& keep) {
    for (const RowRef& row : cache_)
        if (keep(*row)) rows_.push_back(row);
}

// Rows built here from query results are only shown; they are never added to the cache.
void ItemList::appendRows(const std::vector<ItemRecord>& records) {
    for (const ItemRecord& record : records) rows_.push_back(std::make_shared<const ItemRow>(makeItemRow(record)));
}

void ItemList::releaseCache(Progress& progress) {
    progress.setStatus("Removing Cached Data - Please wait...");
    cache_.clear();
    progress.setStatus("");
}

}  // namespace arkelon
