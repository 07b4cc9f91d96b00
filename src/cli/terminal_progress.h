#pragma once
// A one-line progress bar on standard error, drawn only when it is a terminal.
#include <chrono>
#include <string>

#include "core/ports/progress.h"

namespace arkelon::cli {

class TerminalProgress final : public Progress {
public:
    TerminalProgress();
    ~TerminalProgress() override { clearLine(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void setStatus(std::string_view text) override { status_ = text; }
    void showBar(bool visible) override;
    void setRange(int low, int high) override;
    void setPosition(int position) override { position_ = position; }
    void repaint() override;
    void setWaitCursor(bool) override {}
    bool takeEscape() override { return false; }

    // Wipes the bar so that a message can take the line.
    void clearLine();

private:
    bool terminal_;
    bool visible_ = false;
    bool drawn_ = false;
    int low_ = 0;
    int high_ = 0;
    int position_ = 0;
    std::string status_;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace arkelon::cli
