#pragma once
#include <string>
#include <vector>

namespace arkelon {

// Creates every missing folder along the path, splitting it at "/" only: names here are
// bytes, and "\" is a character like any other. Existing folders are fine; the first folder
// that cannot be made ends the work (the write that follows reports why). Returns the folders
// it made, outermost first, so that a failed write can take them away again.
std::vector<std::string> makeFolders(const std::string& folder);

// Removes the folders makeFolders made, innermost first, as long as they are still empty.
void removeMadeFolders(const std::vector<std::string>& made);

}  // namespace arkelon
