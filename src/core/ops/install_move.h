#pragma once
// Moving the product files from where they were unpacked into the install folder: every
// source and the folder are checked before anything moves, and a failure part-way moves the
// files already moved back, so that a second try with another folder still finds them all.
#include <string>
#include <vector>

namespace arkelon {

struct ProductFile {
    std::string name;
    // An existing file of that name is the user's (the starter vault with their items): it
    // stays, and the shipped one is left where it was.
    bool keepExisting = false;
};

struct MoveOutcome {
    int failures = 0;
    std::vector<std::string> placed;  // names now in the install folder, kept ones included
    std::string reason;               // the first failure's, in words
    bool sourceMissing = false;       // a file to install was not beside the installer
    std::vector<std::string> madeFolders;  // outermost first, the install folder among them
};

// Moves `files` from `source` to `target` (both with trailing separators), making `target`.
MoveOutcome moveProductFiles(const std::string& source, const std::string& target,
                             const std::vector<ProductFile>& files);

// rename(2); across file systems a copy with the same mode, synced before the source goes.
// 0 or the errno of the failure.
int moveFile(const std::string& from, const std::string& to);

}  // namespace arkelon
