#pragma once
// Working copies of items opened for editing, in the Edit folder, and the record kept of
// each: the vault and item it came from and what that vault holds of it. The record is on
// disk before the copy is handed to its application, so the edits of a run that was killed
// are found again and go back into their own vault, never into another.
#include <optional>
#include <string>
#include <vector>

namespace arkelon {

struct WorkingCopy {
    // Edit folder + the file name.
    std::string path;
    // The vault file it came from, as an absolute path.
    std::string vault;
    // The item's name in that vault.
    std::string item;
    // The checksum text of the content its vault holds: as written, or as last synchronized.
    std::string checksum;
};

// The vault's path as records name it: absolute and tidied, so that every way of naming one
// file gives the same text.
std::string vaultIdentity(const std::string& vaultPath);

// Records where the copy at copy.path came from, replacing any older record; 0, or why the
// record cannot be written (errno or kNotRegularFile).
int recordWorkingCopy(const std::string& editFolder, const WorkingCopy& copy);

// The record of Edit folder + `fileName`; none when that copy has no readable record.
std::optional<WorkingCopy> recordedCopy(const std::string& editFolder, const std::string& fileName);

// True when the copy's content is neither what its vault held when it was written or last
// synchronized, nor empty: changes that exist nowhere else.
bool holdsChanges(const WorkingCopy& copy);

// True when the copy came from the vault at `vaultPath`, also after that plain vault was
// converted into a secure one beside it.
bool cameFrom(const WorkingCopy& copy, const std::string& vaultPath);

// The vault now holds the copy's present content.
int markSynchronized(const std::string& editFolder, const WorkingCopy& copy);

// Every recorded copy that holds changes, in file-name order.
std::vector<WorkingCopy> copiesHoldingChanges(const std::string& editFolder);

// Empties the Edit folder except the copies that hold changes, with their records; returns
// those kept.
std::vector<WorkingCopy> emptyEditFolder(const std::string& editFolder);

}  // namespace arkelon
