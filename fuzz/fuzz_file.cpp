/*
 * Gives the fuzz process one private temporary folder, made once with mkdtemp. Each input is
 * written into it as a file after everything the previous input left is removed.
 */
#include "fuzz_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace arkelon::fuzz {

const std::string& scratchFolder() {
    // The static lambda runs only on the first call. mkdtemp replaces the XXXXXX in place, and a
    // failure aborts the run.
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "arkelon-fuzz.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return folder;
}

std::string inputFile(const uint8_t* data, size_t size, const std::string& name) {
    // Everything in the folder is removed, including folders that earlier inputs made.
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder()))
        std::filesystem::remove_all(entry.path());
    const std::string path = scratchFolder() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace arkelon::fuzz
