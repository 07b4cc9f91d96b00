#pragma once
// Warm timing: one untimed run first (the page cache here forgets quickly), then the best
// and median of the timed runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace arkelon::bench {

template <class F>
double timeRuns(const char* label, int runs, F&& work) {
    work();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s best %9.2f ms  median %9.2f ms  (%d runs)\n", label, ms.front(), ms[ms.size() / 2], runs);
    return ms[ms.size() / 2];
}

// One cold measurement: the time since construction.
class Stopwatch {
public:
    double ms() const { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace arkelon::bench
