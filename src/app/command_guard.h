#pragma once
// Keeps a window command from running twice at once: the boxes and progress of a running
// command spin an event loop, and a second click or key arriving there must do nothing.
namespace arkelon {

class CommandGuard {
public:
    // Takes `busy` unless it is already set; gives it back when the scope ends, however it ends.
    explicit CommandGuard(bool& busy) : busy_(busy), running_(!busy) { busy_ = true; }
    ~CommandGuard() {
        if (running_) busy_ = false;
    }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

    // False when the command was running already: the caller returns at once.
    bool running() const { return running_; }
    explicit operator bool() const { return running_; }

private:
    bool& busy_;
    const bool running_;
};

}  // namespace arkelon
