#include "core/ops/in_flight_allowance.h"

#include <algorithm>

namespace arkelon {

uint64_t InFlightAllowance::queue(uint64_t bytes) {
    const uint64_t turn = nextTurn_++;
    waiting_.emplace(turn, bytes);
    return turn;
}

bool InFlightAllowance::admits(uint64_t turn) const {
    const auto found = waiting_.find(turn);
    if (found == waiting_.end()) return false;
    const uint64_t wanted = need(found->second);
    const auto& [headTurn, headBytes] = *waiting_.begin();
    if (turn == headTurn) return held_ + wanted <= limit_;
    const uint64_t headNeed = need(headBytes);
    // Once the head fits, its room is its own.
    const uint64_t kept = held_ + headNeed <= limit_ ? headNeed : keptForHead_;
    return held_ + wanted + kept <= limit_;
}

void InFlightAllowance::admit(uint64_t turn) {
    const auto found = waiting_.find(turn);
    if (found == waiting_.end()) return;
    held_ += found->second;
    leave(turn);
}

void InFlightAllowance::withdraw(uint64_t turn) { leave(turn); }

void InFlightAllowance::leave(uint64_t turn) {
    if (!waiting_.empty() && waiting_.begin()->first == turn) keptForHead_ = 0;
    waiting_.erase(turn);
}

void InFlightAllowance::release(uint64_t bytes) {
    held_ -= std::min(bytes, held_);
    if (!waiting_.empty()) keptForHead_ = std::min(keptForHead_ + bytes, need(waiting_.begin()->second));
}

}  // namespace arkelon
