#pragma once
// Why something failed, as a value: the callers decide how to show it.
#include <string>
#include <utility>
#include <vector>

namespace arkelon {

struct Reason {
    // Our own words, one or more lines, without the window's padding.
    std::string headline;
    // The system's or SQLite's own words when they gave any, e.g. "Error: Permission denied".
    std::string detail;
};

// Done or not, and what the user is to be told either way.
struct Outcome {
    bool ok = true;
    // Why it failed; empty when there is nothing to tell (the user gave up, for instance).
    Reason reason;
    // After a success, what the user must still know or do: warnings first, then notes.
    std::vector<Reason> warnings;
    std::vector<Reason> notes;
    explicit operator bool() const { return ok; }
};

inline Outcome failedWith(Reason why = {}) { return {false, std::move(why), {}, {}}; }

// "Error: " and the system's text for errno, or for kNotRegularFile (file_bytes.h).
std::string systemErrorText(int error);

}  // namespace arkelon
