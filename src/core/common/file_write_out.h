#pragma once
// Writing a file so that a failure never costs the file it replaces: the bytes go to a
// temporary file beside the target, readable by its owner only while partial, which takes
// the target's place only once every byte is written. A symbolic link at the target is
// replaced, never written through.
#include <sys/types.h>

#include <span>
#include <string>

namespace arkelon {

enum class MissingFolders { Fail, Create };

// The mode a file created with 0666 gets: only the process's umask takes from it.
mode_t normalFileMode();

// 0 when the target holds `bytes`; otherwise the reason (errno or kNotRegularFile), the old
// file is untouched and no temporary file or folder made for it is left, also when a signal
// stops the process.
int writeFileOut(const std::string& target, std::span<const unsigned char> bytes,
                 MissingFolders folders = MissingFolders::Fail);

}  // namespace arkelon
