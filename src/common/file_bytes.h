#pragma once
// Whole-file reads and writes that report failure instead of leaving it unnoticed.
#include <optional>
#include <span>
#include <string>

namespace arkelon {

// Creates or truncates the file and writes every byte; false on any failure.
bool writeFileBytes(const std::string& path, std::span<const unsigned char> bytes);

// The whole content of a file; empty when it cannot be opened or read (a folder, say).
std::optional<std::string> readFileText(const std::string& path);

}  // namespace arkelon
