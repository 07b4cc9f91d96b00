#pragma once
// Another program in the middle of a write transaction on a vault file, until it is killed.
#include <sys/types.h>

#include <string>

namespace arkelon::test {

// How far the transaction has got when the process stops and waits.
enum class Writer {
    // Changes made in its own memory only: it holds the reserved lock.
    Reserved,
    // Every item's content overwritten, so much that the new bytes spilled into the vault
    // file's own pages: it holds the exclusive lock and its journal is hot.
    Spilled,
    // Nothing changed yet, but the vault held exclusively: nobody else may even read it.
    Exclusive,
};

class WritingProcess {
public:
    // Returns once the process has got that far (see started()).
    WritingProcess(const std::string& vaultPath, Writer stage);
    ~WritingProcess() { kill(); }
    WritingProcess(const WritingProcess&) = delete;
    WritingProcess& operator=(const WritingProcess&) = delete;

    bool started() const { return started_; }
    // Killed as by a crash: whatever it wrote of its transaction stays where it was.
    void kill();

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

}  // namespace arkelon::test
