#include "vault/connection.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <utility>

namespace arkelon {

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

bool Connection::open(const std::string& path) {
    close();
    // Full mutex: the folder-load workers share this connection across threads.
    // A file without its owner's write bit is read-only for every user, root included, as the
    // read-only attribute is elsewhere.
    struct stat info {};
    const bool readOnly = ::stat(path.c_str(), &info) == 0 && !(info.st_mode & S_IWUSR);
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    return true;
}

void Connection::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace arkelon
