#pragma once
// Why something failed, as a value: the callers decide how to show it.
#include <string>

namespace arkelon {

struct Reason {
    // Our own words, one or more lines, without the window's padding.
    std::string headline;
    // The system's or SQLite's own words when they gave any, e.g. "Error: Permission denied".
    std::string detail;
};

// "Error: " and the system's text for errno, or for kNotRegularFile (file_bytes.h).
std::string systemErrorText(int error);

}  // namespace arkelon
