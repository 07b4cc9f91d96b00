#pragma once
// Owns one SQLite connection handle.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace arkelon {

// How long a statement waits for another program to let go of the vault before it fails.
inline constexpr std::chrono::milliseconds kVaultBusyTimeout{5000};

// Why a worker that opens a connection of its own could do nothing.
inline constexpr std::string_view kVaultNotOpened = "Error: The vault could not be opened";

// The SQLite library actually loaded, as its version text.
std::string sqliteVersion();

class Connection {
public:
    Connection();
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    struct Waiting;

    // Opens an existing database file for reading and writing, or only for reading when the
    // file is read-only; never creates one.
    bool open(const std::string& path);
    // Opens an existing database file only for reading, whatever its permissions.
    bool openReadOnly(const std::string& path);
    void close();

    // For the connections opened from now on.
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // True once a statement gave up waiting for another program's lock since the last open.
    bool heldElsewhere() const;
    // Starts a new watch for that, as at an open.
    void resetHeldElsewhere();

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

private:
    bool openWith(const std::string& path, int accessFlags);

    sqlite3* db_ = nullptr;
    // Apart from the connection so that SQLite's busy handler keeps its address on a move.
    std::unique_ptr<Waiting> waiting_;
};

}  // namespace arkelon
