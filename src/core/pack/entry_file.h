#pragma once
// One archive entry being written below a folder: every folder on the way is opened without
// following links, the file is created new (never through a link, never over another kind of
// file) and holds at most an item's worth of bytes. A file not finished is removed.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/common/file_bytes.h"

namespace arkelon {

class EntryFile {
public:
    // `relative` comes from entryTargetPath. Folders made on the way are added to
    // `madeFolders`, outermost first.
    EntryFile(const std::string& folder, const std::string& relative, std::vector<std::string>& madeFolders);
    ~EntryFile();
    EntryFile(const EntryFile&) = delete;
    EntryFile& operator=(const EntryFile&) = delete;

    bool opened() const { return file_.valid(); }
    // False on a write error or past the item limit.
    bool write(const void* bytes, size_t length);
    uint32_t crc() const { return crc_; }
    // Gives the file the entry's time and closes it; false when that failed.
    bool finish(time_t modified);
    const std::string& path() const { return path_; }

private:
    UniqueFd folder_;
    UniqueFd file_;
    std::string name_;
    std::string path_;
    uint64_t written_ = 0;
    uint32_t crc_ = 0;
    bool created_ = false;
    bool finished_ = false;
};

}  // namespace arkelon
