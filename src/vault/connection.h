#pragma once
// Owns one SQLite connection handle.
#include <string>

struct sqlite3;

namespace arkelon {

class Connection {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file for reading and writing, or only for reading when the
    // file is read-only; never creates one.
    bool open(const std::string& path);
    void close();

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace arkelon
