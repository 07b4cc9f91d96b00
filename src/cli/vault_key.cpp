/*
 * Reads a vault key or a password either from the first line of a file or from the controlling
 * terminal with echo off. readLine underlies both sources: it reads byte by byte up to a newline
 * or kMaxKeyRead bytes and drops a trailing carriage return. fromFile reports unreadable or empty
 * files. fromTerminal and readPassword open /dev/tty and ask through askOnce, treating an empty
 * answer as giving up. For a new key, askNewKey is handed the same asking function and a message
 * for keys that differ.
 */
#include "cli/vault_key.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "cli/cli_prompts.h"
#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/new_key.h"
#include "core/ports/prompts.h"

namespace arkelon::cli {

namespace {

// Longer than any key the window's entry takes; the rest of a long file is not read.
constexpr size_t kMaxKeyRead = 4096;

// Closes the wrapped descriptor when it goes out of scope; a negative one from a failed open is
// left alone, and copying is deleted so it is closed once.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Up to the first line end; false on a read error.
bool readLine(int fd, std::string& line) {
    char c = 0;
    while (line.size() < kMaxKeyRead) {
        // One byte at a time, so nothing past the line end is taken from the file or the terminal.
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0 || c == '\n') break;
        line.push_back(c);
    }
    // Drops a carriage return, so a key file with CRLF line ends gives the same key.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// `what` names the secret: "key", "password".
std::optional<std::string> fromFile(const std::string& keyFile, const std::string& what = "key") {
    const Descriptor file(::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC));
    std::string key;
    // Open and read failures share one message, with errno from whichever call failed as the
    // reason.
    if (file.get() < 0 || !readLine(file.get(), key)) {
        tell("Unable to read the " + what + " file " + keyFile + ": " + systemErrorText(errno));
        return std::nullopt;
    }
    // An empty first line counts as no key, so a blank file is refused rather than used as an
    // empty key.
    if (key.empty()) {
        tell("The " + what + " file " + keyFile + " holds no " + what + " on its first line.");
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> askOnce(int tty, const std::string& question) {
    // The prompt is written to the terminal itself, so it shows even when standard output is
    // redirected.
    if (::write(tty, question.data(), question.size()) < 0) return std::nullopt;
    termios saved {};
    // If tcgetattr fails, the descriptor is not a terminal; echo is then left alone and the line
    // is still read.
    const bool terminal = ::tcgetattr(tty, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        // Only ECHO is cleared; TCSAFLUSH also discards input typed before the prompt.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    std::string key;
    const bool read = readLine(tty, key);
    // Settings are restored right after the read, so echo comes back even when the read failed.
    if (terminal) ::tcsetattr(tty, TCSAFLUSH, &saved);
    // The typed newline was not echoed, so one is written to move past the prompt; on any failure
    // the partial key is wiped first.
    if (::write(tty, "\n", 1) < 0 || !read) {
        wipeSecret(key);
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> fromTerminal(const std::string& vaultPath, bool confirm) {
    // O_NOCTTY keeps this open from changing the controlling terminal; failure means the process
    // has no controlling terminal.
    const Descriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (tty.get() < 0) {
        tell("No terminal to ask for the key of " + std::string(fileNamePart(vaultPath)) + "; use --key-file FILE.");
        return std::nullopt;
    }
    const std::string name(fileNamePart(vaultPath));
    // An empty line gives up.
    const auto ask = [&](const std::string& question) -> std::optional<std::string> {
        std::optional<std::string> key = askOnce(tty.get(), question);
        if (key && !key->empty()) return key;
        tell("No key was typed.");
        return std::nullopt;
    };
    // With confirm, askNewKey calls the same asker, passing true for the second prompt, and
    // reports keys that differ with kKeysDiffer.
    if (!confirm) return ask("Key for " + name + ": ");
    return askNewKey([&](bool again) { return ask(again ? "Type the key again: " : "New key for " + name + ": "); },
                     [] { tell(tidyMessage(kKeysDiffer)); });
}

}  // namespace

std::optional<std::string> readVaultKey(const std::string& keyFile, const std::string& vaultPath, bool confirm) {
    // An empty key-file path means the terminal is asked.
    return keyFile.empty() ? fromTerminal(vaultPath, confirm) : fromFile(keyFile);
}

std::optional<std::string> readPassword(const std::string& passwordFile, const std::string& question) {
    if (!passwordFile.empty()) return fromFile(passwordFile, "password");
    const Descriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (tty.get() < 0) {
        tell("No terminal to ask for the password; use --password-file FILE.");
        return std::nullopt;
    }
    std::optional<std::string> password = askOnce(tty.get(), question);
    // An empty answer is treated like no answer.
    if (password && !password->empty()) return password;
    tell("No password was typed.");
    return std::nullopt;
}

}  // namespace arkelon::cli
