#pragma once

namespace arkelon {

// The desktop's sound volume settings program.
class SoundSettings {
public:
    virtual ~SoundSettings() = default;
    // Starts it and returns at once; silent when there is none.
    virtual void open() = 0;
};

}  // namespace arkelon
