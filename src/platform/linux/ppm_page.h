#pragma once
// A scanned page as a binary PPM image: what `arkelon-cli scan` writes and the window reads back.
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/scanner.h"

namespace arkelon {

std::string ppmBytes(const ScannedPage& page);

// Only the shape ppmBytes writes (P6, one blank-separated header, maximum 255); empty otherwise,
// and when the samples are cut short.
std::optional<ScannedPage> parsePpm(std::string_view bytes);

}  // namespace arkelon
