/*
 * Declares the rar listing, with an optional progress tick, and the extraction of one named entry
 * into a folder.
 */
#pragma once
// The rar half of archive_entries.h.
#include <string>
#include <vector>

#include "core/pack/archive_entries.h"

namespace arkelon {

ArchiveListing listRarEntries(const std::string& archivePath, const ListTick& tick = {});
ExtractedEntry extractRarEntry(const std::string& archivePath, const std::string& entryName, const std::string& folder,
                               std::vector<std::string>& madeFolders);

}  // namespace arkelon
