#pragma once
// The status line, progress bar, cursor and Escape poll of long commands.
#include <chrono>
#include <string_view>

#include "core/ports/pause.h"

namespace arkelon {

class Prompts;

class Progress {
public:
    virtual ~Progress() = default;
    virtual void setStatus(std::string_view text) = 0;
    virtual void showBar(bool visible) = 0;
    virtual void setRange(int low, int high) = 0;
    virtual void setPosition(int position) = 0;
    // Paint the status line and bar now, before the next piece of work.
    virtual void repaint() = 0;
    // Leaves what repaint() drew on screen for `length` before the work goes on.
    virtual void hold(std::chrono::milliseconds length) { pauseFor(length); }
    virtual void setWaitCursor(bool waiting) = 0;
    // True once for every Escape pressed since the last call.
    virtual bool takeEscape() = 0;
};

// For runs without a window.
class NullProgress final : public Progress {
public:
    void setStatus(std::string_view) override {}
    void showBar(bool) override {}
    void setRange(int, int) override {}
    void setPosition(int) override {}
    void repaint() override {}
    void setWaitCursor(bool) override {}
    bool takeEscape() override { return false; }
};

// The Escape poll between items of a long command: Escape asks whether to stop.
bool userCancelled(Progress& progress, Prompts& prompts);
// The question itself, for commands that must hold their work still while it is open.
bool confirmCancel(Prompts& prompts);

}  // namespace arkelon
