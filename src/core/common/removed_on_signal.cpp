/*
 * Keeps a fixed table of paths and removes this process's armed ones when SIGINT, SIGTERM or
 * SIGHUP arrives. A constructor claims a slot Free to Filling by compare-and-swap, copies the
 * path, then arms it under the installing mutex; the destructor frees it. The first armed slot
 * installs the handlers and the last freed one restores the earlier dispositions.
 */
#include "core/common/removed_on_signal.h"

#include <dirent.h>
#include <fcntl.h>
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
// Room for a restore's writers, one file each, beside the folders of a run.
constexpr int kSlots = 64;
// Deeper folders are left for the next run's sweep: the handler's stack stays small.
constexpr int kFolderDepth = 12;

// The handler acts on Armed slots only, so a path still being copied into a Filling slot is never
// read.
enum SlotState : int { Free, Filling, Armed };

struct Slot {
    std::atomic<int> state{Free};
    SignalRemoval removal = SignalRemoval::File;
    // A child forked without exec keeps the handler, but the files are not its own.
    pid_t owner = 0;
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

Slot slots[kSlots];
struct sigaction previous[kSignalCount];
// True only while removeAndRaise stands in for previous[i]; cleared by whichever of the handler or
// uninstall restores it first.
std::atomic<bool> handled[kSignalCount];

std::mutex installing;
int armedCount = 0;

bool isDots(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

void removeTree(int at, const char* name, int depth);

// Empties the open folder; entries removed while reading may hide others, so it reads again
// until a pass removes nothing.
void removeEntries(int folder, int depth) {
    alignas(dirent64) char buffer[2048];
    for (bool removed = true; removed;) {
        removed = false;
        if (::lseek(folder, 0, SEEK_SET) != 0) return;
        for (ssize_t got; (got = ::getdents64(folder, buffer, sizeof buffer)) > 0;) {
            for (ssize_t offset = 0; offset < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
                // Advanced before any continue, so each record is stepped over by its own length.
                offset += entry->d_reclen;
                if (isDots(entry->d_name)) continue;
                // Anything not reported as a folder, DT_UNKNOWN included, is tried as a file
                // first; a link is removed itself, never followed.
                if (entry->d_type != DT_DIR && ::unlinkat(folder, entry->d_name, 0) == 0) {
                    removed = true;
                    continue;
                }
                if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
                removeTree(folder, entry->d_name, depth - 1);
                // A subtree gone now counts as progress and earns another pass; one left past the
                // depth limit does not, so the loop ends.
                removed = removed || ::faccessat(folder, entry->d_name, F_OK, AT_SYMLINK_NOFOLLOW) != 0;
            }
        }
    }
}

void removeTree(int at, const char* name, int depth) {
    // Counting down from kFolderDepth, a folder 12 levels below the registered one is not entered.
    if (depth <= 0) return;
    const int folder = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    removeEntries(folder, depth);
    ::close(folder);
    ::unlinkat(at, name, AT_REMOVEDIR);
}

extern "C" void removeAndRaise(int signal) {
    // Saved because the calls below may change errno under the interrupted code.
    const int savedErrno = errno;
    for (Slot& slot : slots) {
        // Acquire pairs with the constructor's release store, so an Armed slot's path and kind are
        // complete.
        if (slot.state.load(std::memory_order_acquire) != Armed || slot.owner != ::getpid()) continue;
        if (slot.removal == SignalRemoval::Folder)
            removeTree(AT_FDCWD, slot.path, kFolderDepth);
        else
            ::unlink(slot.path);
    }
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
        // All signals stay blocked while the handler runs, so another of these cannot start a
        // second removal midway.
        sigfillset(&ours.sa_mask);
        previous[i] = current;
        handled[i].store(true);
        ::sigaction(kSignals[i], &ours, nullptr);
    }
}

void uninstall() {
    for (size_t i = 0; i < kSignalCount; ++i) {
        // exchange restores each signal at most once, even after the handler has already restored
        // it.
        if (!handled[i].exchange(false)) continue;
        struct sigaction current {};
        // Left alone when someone else installed a handler since.
        if (::sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == removeAndRaise)
            ::sigaction(kSignals[i], &previous[i], nullptr);
    }
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path, SignalRemoval removal) {
    if (path.empty() || path.size() >= PATH_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        // Claims a slot without the mutex; two threads never get the same one.
        if (!slots[i].state.compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].removal = removal;
        slots[i].owner = ::getpid();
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
