#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ports/progress.h"

namespace arkelon::test {

// A pause as the status line it left on screen and its length in milliseconds.
using Hold = std::pair<std::string, long long>;
using Holds = std::vector<Hold>;

// Records the status line's history and the pauses, without waiting; Escape presses are
// queued by the test.
class ScriptedProgress final : public Progress {
public:
    void setStatus(std::string_view text) override { statuses.emplace_back(text); }
    void showBar(bool visible) override { barVisible = visible; }
    void setRange(int low, int high) override { range = {low, high}; }
    void setPosition(int p) override { positions.push_back(p); }
    void repaint() override { ++repaints; }
    void hold(std::chrono::milliseconds length) override {
        holds.push_back({statuses.empty() ? std::string() : statuses.back(), length.count()});
    }
    void setWaitCursor(bool w) override { waitCursor = w; }
    bool takeEscape() override {
        if (escapeWhen && escapeWhen()) return true;
        if (escapes == 0) return false;
        --escapes;
        return true;
    }

    std::vector<std::string> statuses;
    std::vector<int> positions;
    std::pair<int, int> range{0, 0};
    bool barVisible = false;
    bool waitCursor = false;
    int repaints = 0;
    Holds holds;
    int escapes = 0;
    // Asked at every poll: true presses Escape there, so a test picks the moment.
    std::function<bool()> escapeWhen;
};

}  // namespace arkelon::test
