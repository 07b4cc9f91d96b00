/*
 * Blocks the calling thread for the whole length.
 */
#include "core/ports/pause.h"

#include <thread>

namespace arkelon {

void pauseFor(std::chrono::milliseconds length) { std::this_thread::sleep_for(length); }

}  // namespace arkelon
