#pragma once
// What a run without the main window shows while it waits: a small window with one line of
// status and the wait cursor, or, without a display, the line on standard error.
#include <memory>
#include <string_view>

#include "core/ports/progress.h"

class QLabel;
class QWidget;

namespace arkelon {

class LaunchNotice final : public Progress {
public:
    LaunchNotice();
    ~LaunchNotice() override;
    LaunchNotice(const LaunchNotice&) = delete;
    LaunchNotice& operator=(const LaunchNotice&) = delete;

    // A text shows the notice; an empty one takes it away.
    void setStatus(std::string_view text) override;
    void showBar(bool) override {}
    void setRange(int, int) override {}
    void setPosition(int) override {}
    void repaint() override;
    void setWaitCursor(bool waiting) override;
    bool takeEscape() override { return false; }

private:
    std::unique_ptr<QWidget> window_;
    QLabel* line_ = nullptr;
    bool waiting_ = false;
};

}  // namespace arkelon
