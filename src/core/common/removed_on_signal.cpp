#include "core/common/removed_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

namespace arkelon {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kSlots = 32;

enum SlotState : int { Free, Filling, Armed };

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

Slot slots[kSlots];
struct sigaction previous[kSignalCount];
std::atomic<bool> handled[kSignalCount];

std::mutex installing;
int armedCount = 0;

extern "C" void removeAndRaise(int signal) {
    const int savedErrno = errno;
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == Armed) ::unlink(slot.path);
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] != signal || !handled[i].load()) continue;
        ::sigaction(signal, &previous[i], nullptr);
        handled[i].store(false);
    }
    ::raise(signal);
    errno = savedErrno;
}

// Signals the process ignores stay ignored: a run started in the background keeps going.
void install() {
    for (size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction current {};
        if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_handler = removeAndRaise;
        sigfillset(&ours.sa_mask);
        previous[i] = current;
        handled[i].store(true);
        ::sigaction(kSignals[i], &ours, nullptr);
    }
}

void uninstall() {
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (!handled[i].exchange(false)) continue;
        struct sigaction current {};
        // Left alone when someone else installed a handler since.
        if (::sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == removeAndRaise)
            ::sigaction(kSignals[i], &previous[i], nullptr);
    }
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slot_ = i;
        break;
    }
    if (slot_ < 0) return;
    std::lock_guard lock(installing);
    slots[slot_].state.store(Armed, std::memory_order_release);
    if (armedCount++ == 0) install();
}

RemovedOnSignal::~RemovedOnSignal() {
    if (slot_ < 0) return;
    std::lock_guard lock(installing);
    slots[slot_].state.store(Free, std::memory_order_release);
    if (--armedCount == 0) uninstall();
}

}  // namespace arkelon
