#pragma once
// Threads started as far as the system allows: a caller runs itself what found no thread.
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace arkelon {

// Starts `count` threads, the i-th running work(i), and stops at the first the system refuses;
// the threads that did start (the first ones) are returned, to be joined.
template <class Work>
std::vector<std::thread> startThreads(size_t count, const Work& work) {
    std::vector<std::thread> threads;
    try {
        threads.reserve(count);
        for (size_t i = 0; i < count; ++i) threads.emplace_back(work, i);
    } catch (const std::system_error&) {
    }
    return threads;
}

}  // namespace arkelon
