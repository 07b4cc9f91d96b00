#pragma once
// How many bytes a bulk run may hold read or packed at once. Files take their bytes in the
// order they asked: one that does not fit yet holds back those behind it, or a stream of small
// files would keep a big one waiting to the end, where it would run alone. (Letting small files
// past measured slower and bigger: the big file then waits longer and more is held at once.)
#include <cstdint>
#include <map>

namespace arkelon {

class InFlightAllowance {
public:
    explicit InFlightAllowance(uint64_t limit) : limit_(limit) {}

    // Lines up a file of `bytes` and returns its turn.
    uint64_t queue(uint64_t bytes);
    // Whether the turn may take its bytes now: it is the first in line and they fit. A file
    // above the whole limit goes once nothing else is held.
    bool admits(uint64_t turn) const;
    // Takes the turn's bytes (or gives the turn up, taking nothing).
    void admit(uint64_t turn);
    void withdraw(uint64_t turn);
    void release(uint64_t bytes);

    uint64_t held() const { return held_; }

private:
    const uint64_t limit_;
    uint64_t held_ = 0;
    uint64_t nextTurn_ = 0;
    // The turns not admitted yet, with their bytes, in order.
    std::map<uint64_t, uint64_t> waiting_;
};

}  // namespace arkelon
