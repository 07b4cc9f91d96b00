#pragma once
// The Load button: find files by criteria, let the user strike hits, load the rest.
#include <functional>
#include <optional>
#include <string_view>

#include "app/add_folder.h"
#include "app/find_files.h"
#include "app/path_list.h"

namespace arkelon {

inline constexpr std::string_view kSearchLogCaption = "Arkelon Darar Uvid Log";

struct PowerLoadDialogs {
    // The Find Files dialog; the files found when it closes with them.
    std::function<std::optional<FoundFiles>()> findFiles;
    // The result list; the rows left on Save.
    std::function<std::optional<PathListResult>(const PathListSettings&)> pathList;
};

void powerLoad(FolderLoadContext& context, const PowerLoadDialogs& dialogs);

}  // namespace arkelon
