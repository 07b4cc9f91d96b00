/*
 * Turns are numbered in queue order, and only the lowest waiting turn is admitted, when its bytes
 * fit. Callers queue, poll admits, admit, and later release those same bytes.
 */
#include "core/ops/in_flight_allowance.h"

#include <algorithm>

namespace arkelon {

uint64_t InFlightAllowance::queue(uint64_t bytes) {
    const uint64_t turn = nextTurn_++;
    waiting_.emplace(turn, bytes);
    return turn;
}

bool InFlightAllowance::admits(uint64_t turn) const {
    if (waiting_.empty() || waiting_.begin()->first != turn) return false;
    // Capping at the limit lets an oversized file pass once nothing is held: with 10 bytes under a
    // limit of 4, wanted is 4 and 0 + 4 <= 4.
    const uint64_t wanted = std::min(waiting_.begin()->second, limit_);
    return held_ + wanted <= limit_;
}

void InFlightAllowance::admit(uint64_t turn) {
    const auto found = waiting_.find(turn);
    if (found == waiting_.end()) return;
    held_ += found->second;
    waiting_.erase(found);
}

void InFlightAllowance::withdraw(uint64_t turn) { waiting_.erase(turn); }

void InFlightAllowance::release(uint64_t bytes) { held_ -= std::min(bytes, held_); }

}  // namespace arkelon
