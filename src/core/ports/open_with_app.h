#pragma once
#include <string>

namespace arkelon {

enum class OpenResult { Opened, MissingFile, NoApplication, IncompleteAssociation, Failed };

// The desktop's "open this file with its application" service.
class OpenWithApp {
public:
    virtual ~OpenWithApp() = default;
    // Starts the file's application and returns without waiting for it to end.
    virtual OpenResult open(const std::string& path) = 0;
};

}  // namespace arkelon
