#pragma once
#include <string>

namespace arkelon {

// Creates every missing folder along the path; existing folders are fine and failures are
// ignored (the write that follows reports them). The root is left alone.
void makeFolders(const std::string& folder);

}  // namespace arkelon
