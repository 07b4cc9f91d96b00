/*
 * Pairs SQLite's version text with the archive library's numeric version as loaded.
 */
#include "app/library_versions.h"

#include <archive.h>

#include "core/store/connection.h"

namespace arkelon {

LibraryVersions loadedLibraryVersions() { return {sqliteVersion(), archive_version_number()}; }

}  // namespace arkelon
