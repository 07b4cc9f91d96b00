/*
 * Writes a page as a P6 header followed by raw RGB bytes, and parses only that shape back. The
 * sample count after the header must match width × height × 3 exactly.
 */
#include "platform/linux/ppm_page.h"

#include <charconv>

namespace arkelon {

namespace {

// A whole number followed by one blank, from `at` on; moves `at` past both.
std::optional<int> headerNumber(std::string_view bytes, size_t& at) {
    int value = 0;
    const char* begin = bytes.data() + at;
    // For "P6\n640 480\n255\n" with at = 3, this reads 640 and moves at to 7. No digits, overflow,
    // reaching the end, or any other following byte all fail.
    const auto [end, error] = std::from_chars(begin, bytes.data() + bytes.size(), value);
    if (error != std::errc() || end == begin || end == bytes.data() + bytes.size() || (*end != ' ' && *end != '\n'))
        return std::nullopt;
    at = static_cast<size_t>(end - bytes.data()) + 1;
    return value;
}

}  // namespace

std::string ppmBytes(const ScannedPage& page) {
    std::string bytes = "P6\n" + std::to_string(page.width) + " " + std::to_string(page.height) + "\n255\n";
    bytes.append(page.rgb.begin(), page.rgb.end());
    return bytes;
}

std::optional<ScannedPage> parsePpm(std::string_view bytes) {
    if (bytes.substr(0, 3) != "P6\n") return std::nullopt;
    size_t at = 3;
    const std::optional<int> width = headerNumber(bytes, at);
    const std::optional<int> height = width ? headerNumber(bytes, at) : std::nullopt;
    const std::optional<int> maximum = height ? headerNumber(bytes, at) : std::nullopt;
    // Negative sizes and any maximum other than 255 are refused.
    if (!maximum || *maximum != 255 || *width < 0 || *height < 0) return std::nullopt;
    const auto samples = static_cast<size_t>(*width) * static_cast<size_t>(*height) * 3;
    // A 10 × 2 page needs exactly 60 bytes after the header; one byte more or less fails.
    if (bytes.size() - at != samples) return std::nullopt;
    ScannedPage page{*width, *height, {}};
    page.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    return page;
}

}  // namespace arkelon
