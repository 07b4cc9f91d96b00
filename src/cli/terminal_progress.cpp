/*
 * Draws a single-line progress bar on standard error with carriage returns, and only when standard
 * error is a terminal. The setters only store position, range and status; repaint draws them no
 * more often than the redraw interval, and clearLine blanks the line so other output can follow.
 */
#include "cli/terminal_progress.h"

#include <unistd.h>

#include <cstdio>

namespace arkelon::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr size_t kStatusWidth = 36;
// Redrawing for every small file would cost more than the work it shows.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

TerminalProgress::TerminalProgress() : terminal_(::isatty(STDERR_FILENO) == 1) {}

void TerminalProgress::showBar(bool visible) {
    visible_ = visible;
    if (!visible) clearLine();
}

void TerminalProgress::setRange(int low, int high) {
    low_ = low;
    high_ = high;
}

void TerminalProgress::repaint() {
    if (!terminal_ || !visible_ || high_ <= low_) return;
    const auto now = std::chrono::steady_clock::now();
    // The throttle is bypassed for the first draw and once position reaches high, so the finished
    // bar always shows.
    if (drawn_ && position_ < high_ && now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;
    // Filled cells scale position into the bar width: with range 0 to 200 and position 50, done is
    // 50*30/200 = 7.
    const long done = static_cast<long>(position_ - low_) * kBarWidth / (high_ - low_);
    std::string bar(static_cast<size_t>(kBarWidth), ' ');
    for (long i = 0; i < done && i < kBarWidth; ++i) bar[static_cast<size_t>(i)] = '#';
    std::string status = status_.substr(0, kStatusWidth);
    std::fprintf(stderr, "\r[%s] %d/%d %-36s", bar.c_str(), position_ - low_, high_ - low_, status.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void TerminalProgress::clearLine() {
    if (!drawn_) return;
    // Blanks 80 columns, the bar width plus 50, and returns the cursor to the line start.
    std::fprintf(stderr, "\r%*s\r", kBarWidth + 50, "");
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace arkelon::cli
