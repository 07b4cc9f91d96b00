#pragma once
// The scanners of the machine: list them, see whether one answers, take one page from it.
#include <cstddef>
#include <string>
#include <vector>

namespace arkelon {

struct ScanSource {
    std::string name;  // the device's address, e.g. "test:0"
    std::string vendor;
    std::string model;
    std::string type;  // e.g. "flatbed scanner", "virtual device"
};

// One page as 8-bit RGB, rows width * 3 bytes apart.
struct ScannedPage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

enum class ScanStatus { Scanned, NoImage, Failed, Cancelled };

struct ScanResult {
    ScanStatus status = ScanStatus::NoImage;
    // The device's own words for a failure, e.g. "Document feeder jammed".
    std::string text;
    ScannedPage page;
};

class Scanner {
public:
    virtual ~Scanner() = default;
    virtual std::vector<ScanSource> sources() = 0;
    // The source opens: it is switched on and connected.
    virtual bool isAvailable(size_t index) = 0;
    // Blocks until the page is read, the scan failed or cancel() was called; may run on a
    // thread of its own while the caller's thread calls cancel().
    virtual ScanResult acquire(size_t index) = 0;
    // Ends a running acquire() soon; safe from any thread, harmless when none runs.
    virtual void cancel() = 0;
};

}  // namespace arkelon
