#pragma once
// Builds benchmark vaults: items with short text content, spread over folders and categories.
#include <cstddef>
#include <string>

namespace arkelon::bench {

// Creates `path` (from the template) holding `items` items of `contentBytes` each unless it
// already exists. Every content byte is written: the file has its full size on disk.
void buildVault(const std::string& path, int items, size_t contentBytes = 600);

}  // namespace arkelon::bench
