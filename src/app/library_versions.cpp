#include "app/library_versions.h"

#include <archive.h>
#include <sqlite3.h>

namespace arkelon {

LibraryVersions loadedLibraryVersions() { return {sqlite3_libversion(), archive_version_number()}; }

}  // namespace arkelon
