#pragma once
// One write transaction taken before anything is read, so that programs writing the same
// vault take turns instead of deciding on what the other is about to change. Inside a
// transaction already open on the connection (a batch of many rows), it joins that one: the
// batch commits or rolls back the whole.
#include <string>

struct sqlite3;

namespace arkelon {

class WriteTransaction {
public:
    explicit WriteTransaction(sqlite3* db);
    // Rolls back unless committed.
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool begun() const { return begun_; }
    bool commit();

    // Why the begin or the commit failed, in SQLite's words.
    const std::string& errorText() const { return errorText_; }
    bool busy() const { return busy_; }

private:
    bool run(const char* sql);

    sqlite3* db_;
    bool begun_ = false;
    bool joined_ = false;
    bool busy_ = false;
    std::string errorText_;
};

}  // namespace arkelon
