#pragma once
// How many bytes the storage engine may hold read or packed at once. A file waits until its
// bytes fit; the first one waiting is the head: what is released while it waits is kept for
// it, so a stream of small files cannot keep a big one waiting to the end, while the small
// ones behind it still use what is free now instead of idling behind it.
#include <cstdint>
#include <map>

namespace arkelon {

class InFlightAllowance {
public:
    explicit InFlightAllowance(uint64_t limit) : limit_(limit) {}

    // Lines up a file of `bytes` and returns its turn.
    uint64_t queue(uint64_t bytes);
    // Whether the turn may take its bytes now. A file above the whole limit goes once nothing
    // else is held.
    bool admits(uint64_t turn) const;
    // Takes the turn's bytes (or gives the turn up, taking nothing).
    void admit(uint64_t turn);
    void withdraw(uint64_t turn);
    void release(uint64_t bytes);

    uint64_t held() const { return held_; }

private:
    uint64_t need(uint64_t bytes) const { return bytes < limit_ ? bytes : limit_; }
    void leave(uint64_t turn);

    const uint64_t limit_;
    uint64_t held_ = 0;
    uint64_t nextTurn_ = 0;
    // The turns not admitted yet, with their bytes; the first is the head.
    std::map<uint64_t, uint64_t> waiting_;
    uint64_t keptForHead_ = 0;
};

}  // namespace arkelon
