/*
 * Reads pages from SANE devices into an 8-bit RGB page. sources() refreshes the device list that
 * isAvailable and acquire index into. acquire opens the device, asks for colour, then loops over
 * frames, each started, read to end of file and placed, until the last one; a cancel flag is
 * checked before each frame. cancel() may run on another thread: under the mutex it sets that flag
 * and cancels the handle that acquire registered, and acquire clears both when it ends.
 */
#include "platform/linux/sane_scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace arkelon {

namespace {

ScanResult failed(SANE_Status status) {
    // A cancelled scan carries no message; other failures carry SANE's text for the status.
    if (status == SANE_STATUS_CANCELLED) return {ScanStatus::Cancelled, {}, {}};
    return {ScanStatus::Failed, sane_strstatus(status), {}};
}

// Colour when the device offers it; otherwise the device's own mode stays.
void chooseColour(SANE_Handle handle) {
    // Option 0 holds SANE's option count, so the walk starts at 1 and stops where no descriptor
    // comes back.
    for (SANE_Int option = 1;; ++option) {
        const SANE_Option_Descriptor* descriptor = sane_get_option_descriptor(handle, option);
        if (!descriptor) return;
        if (!descriptor->name || std::strcmp(descriptor->name, SANE_NAME_SCAN_MODE) != 0) continue;
        // Only the first scan-mode option is looked at: if it is not a settable string with a list
        // of choices, the mode is left as it is.
        if (descriptor->type != SANE_TYPE_STRING || !SANE_OPTION_IS_SETTABLE(descriptor->cap)) return;
        if (descriptor->constraint_type != SANE_CONSTRAINT_STRING_LIST) return;
        for (const SANE_String_Const* mode = descriptor->constraint.string_list; *mode; ++mode) {
            if (std::strcmp(*mode, SANE_VALUE_SCAN_MODE_COLOR) != 0) continue;
            // Sized to the option's own length, or 16 when none is given, plus a zeroed byte so
            // the copy always ends in one.
            std::vector<char> value(static_cast<size_t>(descriptor->size > 0 ? descriptor->size : 16) + 1, '\0');
            std::strncpy(value.data(), SANE_VALUE_SCAN_MODE_COLOR, value.size() - 1);
            SANE_Int info = 0;
            sane_control_option(handle, option, SANE_ACTION_SET_VALUE, value.data(), &info);
            return;
        }
        return;
    }
}

// One sample as 8 bits: 16-bit samples come in the machine's order, 1-bit ones are 1 = black.
unsigned char sampleAt(const unsigned char* row, int depth, int index) {
    switch (depth) {
        // Bit 7 of each byte comes first: index 10 reads byte 1 shifted right by 5, and a set bit
        // gives 0.
        case 1: return (row[index / 8] >> (7 - index % 8)) & 1 ? 0 : 255;
        case 16: {
            uint16_t value = 0;
            std::memcpy(&value, row + 2 * index, 2);
            // Only the high byte is kept, so 0xABCD becomes 0xAB.
            return static_cast<unsigned char>(value >> 8);
        }
        default: return row[index];
    }
}

// Places one frame's bytes into the RGB page.
void addFrame(ScannedPage& page, const SANE_Parameters& parameters, const std::vector<unsigned char>& bytes) {
    const auto bytesPerLine = static_cast<size_t>(parameters.bytes_per_line);
    if (bytesPerLine == 0) return;
    // An unknown line count (zero or less) is derived from the data: 3000 bytes at 300 per line
    // gives 10 lines.
    const int lines = parameters.lines > 0 ? parameters.lines : static_cast<int>(bytes.size() / bytesPerLine);
    // The first frame fixes the page size; later RED, GREEN and BLUE frames fill their own channel
    // of that same page.
    if (page.rgb.empty()) {
        page.width = parameters.pixels_per_line;
        page.height = lines;
        page.rgb.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 3, 0);
    }
    const int rows = std::min(lines, page.height);
    // Rows stop at the page height and at the last line fully read, so a short read leaves the
    // remaining rows black.
    for (int y = 0; y < rows && (static_cast<size_t>(y) + 1) * bytesPerLine <= bytes.size(); ++y) {
        const unsigned char* row = bytes.data() + static_cast<size_t>(y) * bytesPerLine;
        unsigned char* out = page.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(page.width) * 3;
        for (int x = 0; x < page.width; ++x) {
            unsigned char* pixel = out + 3 * x;
            switch (parameters.format) {
                case SANE_FRAME_GRAY: pixel[0] = pixel[1] = pixel[2] = sampleAt(row, parameters.depth, x); break;
                case SANE_FRAME_RGB:
                    for (int c = 0; c < 3; ++c) pixel[c] = sampleAt(row, parameters.depth, 3 * x + c);
                    break;
                case SANE_FRAME_RED: pixel[0] = sampleAt(row, parameters.depth, x); break;
                case SANE_FRAME_GREEN: pixel[1] = sampleAt(row, parameters.depth, x); break;
                case SANE_FRAME_BLUE: pixel[2] = sampleAt(row, parameters.depth, x); break;
            }
        }
    }
}

}  // namespace

SaneScanner::SaneScanner() {
    SANE_Int version = 0;
    // sane_exit is called only when this start succeeded.
    started_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
}

SaneScanner::~SaneScanner() {
    if (started_) sane_exit();
}

std::vector<ScanSource> SaneScanner::sources() {
    // Rebuilt on each call, so indexes from an earlier list may name other devices; network
    // devices are included.
    sources_.clear();
    const SANE_Device** devices = nullptr;
    if (!started_ || sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices) return sources_;
    const auto text = [](const char* value) { return std::string(value ? value : ""); };
    for (const SANE_Device** device = devices; *device; ++device)
        sources_.push_back({text((*device)->name), text((*device)->vendor), text((*device)->model), text((*device)->type)});
    return sources_;
}

// Probes a device by opening and closing it.
bool SaneScanner::isAvailable(size_t index) {
    if (index >= sources_.size()) return false;
    SANE_Handle handle = nullptr;
    if (sane_open(sources_[index].name.c_str(), &handle) != SANE_STATUS_GOOD) return false;
    sane_close(handle);
    return true;
}

ScanResult SaneScanner::acquire(size_t index) { return acquire(index, {}); }

ScanResult SaneScanner::acquire(size_t index, const Settled& settled) {
    if (index >= sources_.size()) return failed(SANE_STATUS_INVAL);
    SANE_Handle handle = nullptr;
    const SANE_Status opened = sane_open(sources_[index].name.c_str(), &handle);
    if (opened != SANE_STATUS_GOOD) return failed(opened);
    {
        std::lock_guard lock(mutex_);
        // Registered so that cancel() on another thread can stop the running scan.
        scanning_ = handle;
    }
    chooseColour(handle);

    ScanResult result{ScanStatus::Scanned, {}, {}};
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> chunk(64 * 1024);
    for (bool lastFrame = false; !lastFrame && result.status == ScanStatus::Scanned;) {
        {
            std::lock_guard lock(mutex_);
            // A cancel that came before this acquire started is still honoured here, at the first
            // frame.
            if (cancelled_) {
                result = failed(SANE_STATUS_CANCELLED);
                break;
            }
        }
        SANE_Status status = sane_start(handle);
        SANE_Parameters parameters{};
        if (status == SANE_STATUS_GOOD) status = sane_get_parameters(handle, &parameters);
        if (status != SANE_STATUS_GOOD) {
            result = failed(status);
            break;
        }
        bytes.clear();
        SANE_Int length = 0;
        // Reading stops at the first status other than GOOD; only end of file ends a frame well.
        while ((status = sane_read(handle, chunk.data(), static_cast<SANE_Int>(chunk.size()), &length)) ==
               SANE_STATUS_GOOD)
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + length);
        if (status != SANE_STATUS_EOF) {
            result = failed(status);
            break;
        }
        addFrame(result.page, parameters, bytes);
        lastFrame = parameters.last_frame == SANE_TRUE;
    }
    // A scan that placed no pixels is reported as NoImage rather than as an empty page.
    if (result.status == ScanStatus::Scanned && (result.page.width <= 0 || result.page.height <= 0))
        result = {ScanStatus::NoImage, {}, {}};
    // settled sees the result while the device is still open.
    if (settled) settled(result);
    // Ends the device's scan even after success, before the handle is closed.
    sane_cancel(handle);
    {
        std::lock_guard lock(mutex_);
        scanning_ = nullptr;
        // Reset so that a cancel made during this scan does not stop the next one.
        cancelled_ = false;
    }
    sane_close(handle);
    return result;
}

void SaneScanner::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    // Cancels the registered handle at once; acquire then sees a cancelled status from SANE, or
    // the flag before its next frame.
    if (scanning_) sane_cancel(static_cast<SANE_Handle>(scanning_));
}

}  // namespace arkelon
