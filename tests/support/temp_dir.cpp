/*
 * Creates a uniquely named folder under the system's temporary directory and removes it with its
 * contents on destruction. Names given to write and read are taken relative to it through file().
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace arkelon::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arkelon-test-XXXXXX").string();
    // mkdtemp fills in the X's of `pattern` in place; on failure the constructor throws and there
    // is no folder to remove.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overloads keep the destructor from throwing; failures are ignored.
    std::error_code error;
    // Tests make files read-only; give them back before removing.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, error))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
    std::filesystem::remove_all(path_, error);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::error_code error;
    // Makes the folders for a name such as "a/b.txt"; a failed open drops the content silently.
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path(), error);
    std::ofstream(file(name), std::ios::binary | std::ios::trunc) << content;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    // A missing file reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    // An unreadable folder leaves the set empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace arkelon::test
