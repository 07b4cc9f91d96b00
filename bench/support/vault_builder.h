#pragma once
// Builds benchmark vaults: items with short text content, spread over folders and categories.
#include <string>

namespace arkelon::bench {

// Creates `path` (from the template) holding `items` items of `contentBytes` bytes each
// unless it already exists.
void buildVault(const std::string& path, int items, int contentBytes = 600);

}  // namespace arkelon::bench
