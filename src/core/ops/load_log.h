#pragma once
// The log lines of bulk loads (folder loads, search loads, the tool's load): one line for each
// file that was not stored.
#include <string>

#include "core/ops/folder_walk.h"
#include "core/ops/store_file.h"

namespace arkelon {

std::string unableToAdd(const std::string& path);
std::string fileIsEmpty(const std::string& path);
// After a cancel the log names every file: those stored and those the cancel left out.
std::string addedLine(const std::string& path);
std::string cancelledLine(const std::string& path);
// The line of a file the storage engine did not store.
std::string loadLogLine(const std::string& path, const StoreFileResult& result);
std::string unreadableFolderLine(const UnreadableFolder& folder);

}  // namespace arkelon
