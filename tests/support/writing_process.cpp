#include "support/writing_process.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace arkelon::test {

namespace {

[[noreturn]] void writeAndWait(const std::string& vaultPath, Writer stage, int ready) {
    sqlite3* db = nullptr;
    if (sqlite3_open(vaultPath.c_str(), &db) != SQLITE_OK) ::_exit(1);
    // A cache of a few pages makes SQLite write the changes into the file before the commit.
    const bool spill = stage == Writer::Spilled;
    const char* cache = spill ? "PRAGMA cache_size=4" : "PRAGMA cache_size=10000";
    // Content of the same length is written over the old in its own pages.
    const char* change =
        spill ? "update vault set content=randomblob(length(content))" : "update vault set keyword='changed'";
    const bool exclusive = stage == Writer::Exclusive;
    for (const char* sql : {cache, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", exclusive ? "select 1" : change})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(2);
    const char mark = 'x';
    if (::write(ready, &mark, 1) != 1) ::_exit(3);
    for (;;) ::pause();
}

}  // namespace

WritingProcess::WritingProcess(const std::string& vaultPath, Writer stage) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        writeAndWait(vaultPath, stage, ready[1]);
    }
    ::close(ready[1]);
    char mark = 0;
    started_ = pid_ > 0 && ::read(ready[0], &mark, 1) == 1;
    ::close(ready[0]);
}

void WritingProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace arkelon::test
