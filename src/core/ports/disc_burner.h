#pragma once
// CD/DVD drives: listing them, writing one file as a finalized ISO 9660 disc, and erasing
// rewritable media. Each call starts and shuts down the burning library itself, so no drive is
// held between calls.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

struct DiscDrive {
    // What the library opens the drive by, e.g. "/dev/sr0" or "stdio:/tmp/x.iso".
    std::string address;
    // What the list shows.
    std::string name;
    // False for a reader that cannot write any medium.
    bool canBurn = false;
};

// Every way a burn or erase can end; the dialog shows one status text for each.
enum class DiscResult {
    Done,
    UnableToInitialize,
    UnableToCreateIso,
    UnableToAddArchive,
    UnableToSetDrive,
    NotReady,
    AlreadyFinalized,
    NoRoom,
    UnknownError,
    UnableToCreateImage,
    UnableToWrite,
    UnableToGetDiscInfo,
    NotErasable,
    UnableToErase,
};

// The status line's words for how a burn or erase ended.
std::string_view discResultText(DiscResult result);

// What a running burn or erase reports, from the caller's thread, a few times a second.
enum class DiscStage { Writing, Finalizing, Erasing };
struct DiscProgress {
    DiscStage stage = DiscStage::Writing;
    // 0 to 100 while writing; -1 when not known yet.
    int percent = -1;
};
using DiscListener = std::function<void(const DiscProgress&)>;

class DiscBurner {
public:
    virtual ~DiscBurner() = default;
    // Drives found, each once; a drive that cannot be opened is left out alone.
    virtual std::vector<DiscDrive> drives() = 0;
    // Writes `file` under its own name into the root of a new disc labelled `label` and closes
    // the disc. Done only once the drive confirmed every byte.
    virtual DiscResult burn(const std::string& address, const std::string& file, const std::string& label,
                            const DiscListener& listener) = 0;
    // Blanks rewritable media quickly.
    virtual DiscResult erase(const std::string& address, const DiscListener& listener) = 0;
};

}  // namespace arkelon
