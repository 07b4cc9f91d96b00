#pragma once
// The main window's item list as plain state: the rows shown, their keys, the cache of every
// item's texts, the category and filter views, the sort order and the count.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/item_row.h"
#include "core/store/metadata_queries.h"

struct sqlite3;

namespace arkelon {

struct AddOutcome;
struct ItemRecord;
struct OpenVault;
struct VaultHooks;
class FileTypeNames;
class ProgramFolders;
class Progress;
class Prompts;

// What loading and the list commands work with; the window owns all of it.
struct ListServices {
    OpenVault& vault;
    Prompts& prompts;
    Progress& progress;
    const ProgramFolders& folders;
    const VaultHooks& hooks;
    std::function<void(std::string_view sentence)> tip;
    // The compression filter list, re-read at every load.
    std::vector<std::string>& filters;
};

using RowRef = std::shared_ptr<const ItemRow>;

enum class FilterMode { None = -1, Descriptions = 0, FileNames = 1, Labels = 2 };

inline constexpr std::string_view kAllCategories = "all categories";
inline constexpr std::string_view kDefaultSortTail = kDefaultListOrder;
inline constexpr int kSortColumns = static_cast<int>(kListOrderColumns.size());

class ItemList {
public:
    const std::vector<RowRef>& rows() const { return rows_; }
    const std::vector<RowRef>& cache() const { return cache_; }
    const std::vector<std::string>& categories() const { return categories_; }
    int categoryIndex() const { return categoryIndex_; }
    // The category shown, or "all categories".
    std::string shownCategory() const;
    bool filterOn() const { return filterOn_; }
    FilterMode filterMode() const { return filterMode_; }
    int selectedRow() const { return selectedRow_; }
    void setSelectedRow(int row) { selectedRow_ = row; }
    int total() const { return total_; }
    const std::string& sortTail() const { return sortTail_; }

    // Opens the vault (full or reopen) and fills the list: every item into the cache when
    // clearing it, else only the shown category's items from a query. False when the vault
    // did not open; the list is then empty with a total of 0.
    bool load(ListServices& services, bool clearCache, bool showProgress, bool fullOpen);
    // After a vault was chosen: full load with progress, all categories, categories, count.
    bool loadVault(ListServices& services);
    void refillCategories(sqlite3* db);
    // "Total: N" comes from here; an empty vault also drops the filter.
    void count(sqlite3* db);
    // "Total: " and the vault's item total; a view narrowed by the filter or a category puts
    // its own rows first, as in "Total: 12 of 3000".
    std::string countText() const;

    void showCategory(ListServices& services, int index);
    // The Filter box was checked: asks for the search, then filters. False when the filter
    // stays off (cancelled, or nothing matched).
    bool filterOn(ListServices& services);
    // With the filter dialog's answer: false (and a message) when nothing matches.
    bool applyFilter(ListServices& services, FilterMode mode, const std::string& text);
    void clearFilter();
    void filterOff(ListServices& services);
    // Asks, then reloads in the column's order; false when nothing changed.
    bool sortByColumn(ListServices& services, int column);

    // The status line text for one selected row.
    std::string selectedItemStatus(sqlite3* db, const FileTypeNames& types) const;

    // What an add stored: the filter goes off when asked, new records are cached (and shown
    // when listed), replaced revisions get their new texts, and the categories are re-read.
    void applyAdded(ListServices& services, const AddOutcome& outcome);
    // An edit changed one item's texts: its cached record and shown row follow, the row key
    // too when the change moves it. False when the list holds no such row.
    bool updateRow(std::string_view rowKey, const std::function<void(ItemRow&)>& change);
    // The row left the shown view; the cache keeps its record.
    void dropRow(std::string_view rowKey);
    // Forgets rows, keys and cache (closing, another vault).
    void clear();
    // A removed item leaves the list and the cache.
    void removeRow(size_t index);
    // After a removal at `removedIndex`: the row above, the first row when it was the first,
    // none when the list is empty.
    void selectAbove(int removedIndex);
    // Every cached item in the list, with the filter off and "all categories" selected.
    void showEveryCachedRow();

private:
    void appendFromCache(const std::function<bool(const ItemRow&)>& keep);
    void appendRows(const std::vector<ItemRecord>& records);
    void releaseCache(Progress& progress);

    std::vector<RowRef> rows_;
    std::vector<RowRef> cache_;
    std::vector<std::string> categories_{std::string(kAllCategories)};
    int categoryIndex_ = 0;
    bool filterOn_ = false;
    FilterMode filterMode_ = FilterMode::None;
    int selectedRow_ = -1;
    int total_ = 0;
    std::string sortTail_{kDefaultSortTail};
    // True: the next click on that column asks for descending order.
    std::array<bool, kSortColumns> nextDescending_{true, true, true, true, true};
};

// The row texts of one stored item.
ItemRow makeItemRow(const std::string& name, const std::string& keyword, const std::string& date, int64_t revision,
                    int64_t regsize, const std::string& category, const std::string& label);
ItemRow makeItemRow(const ItemRecord& record);

}  // namespace arkelon
