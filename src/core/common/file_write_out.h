#pragma once
// Writing a file so that a failure never costs the file it replaces: the bytes go to a
// temporary file beside the target, readable by its owner only while partial, which takes
// the target's place only once every byte is written. A symbolic link at the target is
// replaced, never written through.
#include <span>
#include <string>

namespace arkelon {

enum class MissingFolders { Fail, Create };

// 0 when the target holds `bytes`; otherwise the reason (errno or kNotRegularFile), the old
// file is untouched and no temporary file or folder made for it is left.
int writeFileOut(const std::string& target, std::span<const unsigned char> bytes,
                 MissingFolders folders = MissingFolders::Fail);

}  // namespace arkelon
