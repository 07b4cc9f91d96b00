#pragma once
// Most readers take a path: each input is written to a file in a folder of this process's own,
// which is emptied again before the next input.
#include <cstddef>
#include <cstdint>
#include <string>

namespace arkelon::fuzz {

// The folder, made on first use.
const std::string& scratchFolder();
// Writes the input under `name` in the folder, after emptying it; returns the file's path.
std::string inputFile(const uint8_t* data, size_t size, const std::string& name);

}  // namespace arkelon::fuzz
