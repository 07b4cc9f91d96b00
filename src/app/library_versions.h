#pragma once
// Versions of the outside libraries actually loaded, as the help's version line shows them.
#include <string>

namespace arkelon {

struct LibraryVersions {
    std::string sqlite;
    // The archive library that reads rar files, as its decimal version number.
    int rar = 0;
};

LibraryVersions loadedLibraryVersions();

}  // namespace arkelon
