#pragma once
// The search for files to load: a walk of a folder tree that takes regular files matching
// the criteria. It follows no link, enters no folder twice, stays off pseudo file systems
// (and off remote ones unless it starts on one), skips excluded folders by identity and the
// open vault and its journal, and notes every folder it cannot read and goes on.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/ops/folder_walk.h"
#include "core/ops/search_criteria.h"

namespace arkelon {

enum class SearchPhase { Counting, Processing };

// Told as each folder is entered: the phase, the folders entered so far in it and, while
// processing after a counting pass, the total (0 without one). True stops the search.
using SearchTick = std::function<bool(SearchPhase phase, size_t folders, size_t total)>;

struct SearchResult {
    // Each subfolder's matching files in walk order, the start folder's own last.
    std::vector<std::string> files;
    std::vector<UnreadableFolder> unreadable;
    bool cancelled = false;
};

// The file types text as the entries a file name's end is compared with, lower-cased; empty
// for "all extensions".
std::vector<std::string> typeEntries(std::string_view fileTypes);

// `vaultPath` names the open vault (empty for none). Without `criteria.fast` the folders are
// counted first, so that progress can show a total.
SearchResult fileSearch(const SearchCriteria& criteria, const std::string& vaultPath, const SearchTick& tick = {});

}  // namespace arkelon
