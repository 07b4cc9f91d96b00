#pragma once
#include <string_view>

namespace arkelon {

// Speaks one sentence and returns when it has been spoken; silent without an engine or device.
class Speech {
public:
    virtual ~Speech() = default;
    virtual void speak(std::string_view sentence) = 0;
};

}  // namespace arkelon
