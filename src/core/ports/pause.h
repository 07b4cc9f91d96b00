#pragma once
// The waits the program makes on purpose, so that something is seen: a status line painted
// before a long command, the steps of the setup sequences. Tests pass one that only records.
#include <chrono>
#include <functional>

namespace arkelon {

using Pause = std::function<void(std::chrono::milliseconds length)>;

// The program's own pause: it waits for real.
void pauseFor(std::chrono::milliseconds length);

}  // namespace arkelon
