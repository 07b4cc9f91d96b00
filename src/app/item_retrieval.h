#pragma once
// Giving stored items back as files: Extract, Open (double-click), Restore and Restore All.
#include <string>
#include <vector>

#include "app/item_command_context.h"

namespace arkelon {

class OpenWithApp;
struct ItemKey;
class ResultLog;

class ItemRetrieval {
public:
    ItemRetrieval(ItemCommandContext context, OpenWithApp& apps, ResultLog& log);

    // The item of list row `row` into a folder the user picks.
    void extract(int row);
    // Each row, in list order, into its working copy in the Edit folder, opened with its
    // application and remembered for the synchronize at closing.
    void open(const std::vector<int>& rows);
    // One revision, shown in the list or not, the same way.
    void openForEditing(const ItemKey& key);
    // The item of list row `row` back to the path it came from.
    void restore(int row);
    // The newest revision of every item back to its path. True when the list was refilled
    // with every cached item (filter off, all categories) and must be shown again.
    bool restoreAll();

private:
    void extractRow(int row);
    void restoreRow(int row);

    ItemCommandContext context_;
    OpenWithApp& apps_;
    ResultLog& log_;
};

// Adds the name unless it is listed already, compared ignoring case.
void rememberOpenedItem(std::vector<std::string>& openedItems, const std::string& name);

}  // namespace arkelon
