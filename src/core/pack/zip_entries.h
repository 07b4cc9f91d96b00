/*
 * Declares the zip side of entry listing and extraction; the listing's progress tick may be left
 * out, in which case none is called.
 */
#pragma once
// The zip half of archive_entries.h.
#include <string>
#include <vector>

#include "core/pack/archive_entries.h"

namespace arkelon {

ArchiveListing listZipEntries(const std::string& archivePath, const ListTick& tick = {});
ExtractedEntry extractZipEntry(const std::string& archivePath, const std::string& entryName, const std::string& folder,
                               std::vector<std::string>& madeFolders);

}  // namespace arkelon
