#pragma once
#include "core/ports/file_type_names.h"

namespace arkelon {

// The shared MIME database's description of a file, judged by its name.
class QtFileTypeNames final : public FileTypeNames {
public:
    std::string typeName(const std::string& path) const override;
};

}  // namespace arkelon
