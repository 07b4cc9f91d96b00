#pragma once
// The full-screen preview of a picture file; returns once the user closed it.
#include <string>

namespace arkelon {

class PictureViewer {
public:
    virtual ~PictureViewer() = default;
    virtual void show(const std::string& path) = 0;
};

}  // namespace arkelon
