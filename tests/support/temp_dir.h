#pragma once
// A fresh folder per test, removed afterwards.
#include <filesystem>
#include <set>
#include <string>

namespace arkelon::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With a trailing separator.
    std::string path() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Makes the folders on the way.
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// The names of what `folder` holds; none when it cannot be read.
std::set<std::string> namesIn(const std::string& folder);

}  // namespace arkelon::test
