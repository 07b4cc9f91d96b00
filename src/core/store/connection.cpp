/*
 * Wraps one SQLite handle with open, close and move operations, and installs a busy handler that
 * sleeps in growing pauses until a per-connection timeout runs out. The handler's state lives in a
 * separately allocated Waiting block, so the address registered with SQLite stays valid when the
 * Connection moves. The gaveUp flag in that block is what heldElsewhere reports. Every open first
 * closes any earlier handle and calls gatherVaultWrites before opening.
 */
#include "core/store/connection.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <utility>

#include "core/store/write_gathering.h"

namespace arkelon {

std::string sqliteVersion() { return sqlite3_libversion(); }

struct Connection::Waiting {
    std::chrono::milliseconds timeout = kVaultBusyTimeout;
    std::atomic<bool> gaveUp{false};
};

namespace {

// Short pauses first, so that a lock held for a moment costs a moment.
constexpr std::array<int, 8> kPausesMs{1, 2, 5, 10, 20, 25, 50, 100};

// SQLite calls this with the number of earlier calls for the same lock. The pauses before this
// attempt are summed, and pauses past the end of the table repeat 100 ms: at attempt 3 the sum is
// 1+2+5 = 8 ms, and this call sleeps 10 ms. Once the sum reaches the timeout, the handler records
// gaveUp and returns 0, so the statement fails as busy. Otherwise it sleeps no further than the
// timeout and returns 1 to retry.
int waitForLock(void* context, int attempt) {
    auto* waiting = static_cast<Connection::Waiting*>(context);
    long long waited = 0;
    for (int k = 0; k < attempt; ++k) waited += kPausesMs[std::min<size_t>(static_cast<size_t>(k), kPausesMs.size() - 1)];
    const int pause = kPausesMs[std::min<size_t>(static_cast<size_t>(attempt), kPausesMs.size() - 1)];
    if (waited >= waiting->timeout.count()) {
        waiting->gaveUp = true;
        return 0;
    }
    sqlite3_sleep(static_cast<int>(std::min<long long>(pause, waiting->timeout.count() - waited)));
    return 1;
}

}  // namespace

Connection::Connection() : waiting_(std::make_unique<Waiting>()) {}

Connection::~Connection() { close(); }

// The moved-from object gets a fresh Waiting block, so it can still open. The handle moves
// together with the block it was registered with.
Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), waiting_(std::exchange(other.waiting_, std::make_unique<Waiting>())) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        std::swap(waiting_, other.waiting_);
    }
    return *this;
}

bool Connection::open(const std::string& path) {
    close();
    // Full mutex: cheap, and a connection that ever passes to another thread stays safe.
    // A file without its owner's write bit is read-only for every user, root included, as the
    // read-only attribute is elsewhere.
    struct stat info {};
    const bool readOnly = ::stat(path.c_str(), &info) == 0 && !(info.st_mode & S_IWUSR);
    return openWith(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

bool Connection::openReadOnly(const std::string& path) {
    close();
    return openWith(path, SQLITE_OPEN_READONLY);
}

bool Connection::openWith(const std::string& path, int accessFlags) {
    const int flags = accessFlags | SQLITE_OPEN_FULLMUTEX;
    gatherVaultWrites();
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    waiting_->gaveUp = false;
    sqlite3_busy_handler(db_, waitForLock, waiting_.get());
    return true;
}

void Connection::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::setBusyTimeout(std::chrono::milliseconds timeout) { waiting_->timeout = timeout; }

bool Connection::heldElsewhere() const { return waiting_->gaveUp; }

void Connection::resetHeldElsewhere() { waiting_->gaveUp = false; }

}  // namespace arkelon
