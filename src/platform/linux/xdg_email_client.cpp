/*
 * Starts xdg-email with the attachment as an argument of its own, its standard streams on
 * /dev/null and an environment whose LC_ALL is replaced by C.UTF-8, then waits up to the deadline
 * for it to end. A detached thread does the waitpid and hands the status over through a shared
 * ChildEnd, so the caller can stop waiting at the deadline while the child is still reaped later.
 * keepForMail first runs pruneMailCopies, which removes cache folders older than the given age,
 * then copies the file into a fresh unique folder under the cache.
 */
#include "platform/linux/xdg_email_client.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace arkelon {

namespace {

// Shared through a shared_ptr by the caller and the reaping thread, so it outlives compose when
// compose returns at the deadline; `done` and `status` are written and read only under `mutex`.
struct ChildEnd {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    int status = 0;
};

// The caller's environment with the locale forced to UTF-8.
std::vector<std::string> mailEnvironment() {
    // Every inherited LC_ALL entry is dropped before a single LC_ALL=C.UTF-8 is appended, so the
    // child never sees two LC_ALL values.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "LC_ALL=", 7) != 0) variables.emplace_back(*entry);
    variables.emplace_back("LC_ALL=C.UTF-8");
    return variables;
}

// The pointers stay valid only while `texts` is alive and unchanged; the trailing null ends the
// list as posix_spawn expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

std::string cacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored; with HOME unset or empty the folder falls back to
    // /tmp/.cache.
    if (cache && *cache == '/') return cache;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache";
}

std::string mailFolder() { return cacheFolder() + "/arkelon/mail"; }

}  // namespace

MailResult XdgEmailClient::compose(const std::string& attachment) {
    std::vector<std::string> argv{"xdg-email", "--attach", attachment};
    std::vector<std::string> environment = mailEnvironment();
    std::vector<char*> args = pointers(argv);
    std::vector<char*> env = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return MailResult::Failed;
    // A thread of its own waits for the child, so one still running at the deadline is reaped
    // whenever it ends.
    auto end = std::make_shared<ChildEnd>();
    std::thread([child, end] {
        int status = 0;
        // The wait is retried when a signal interrupts it, so the status is taken only from a real
        // end of the child.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        const std::lock_guard lock(end->mutex);
        end->done = true;
        end->status = status;
        end->ended.notify_all();
    }).detach();
    std::unique_lock lock(end->mutex);
    // wait_for returns false only when the deadline passed with `done` still false, and that case
    // counts as Done.
    if (!end->ended.wait_for(lock, deadline_, [&] { return end->done; })) return MailResult::Done;
    return WIFEXITED(end->status) && WEXITSTATUS(end->status) == 0 ? MailResult::Done : MailResult::Failed;
}

std::string keepForMail(const std::string& path) {
    pruneMailCopies();
    std::string folder = mailFolder() + "/XXXXXX";
    std::error_code error;
    fs::create_directories(fs::path(folder).parent_path(), error);
    if (error || !::mkdtemp(folder.data())) return {};
    const std::string copy = folder + "/" + fs::path(path).filename().string();
    if (!fs::copy_file(path, copy, error)) {
        fs::remove_all(folder, error);
        return {};
    }
    return copy;
}

void pruneMailCopies(std::chrono::seconds age) {
    std::error_code error;
    const auto oldest = fs::file_time_type::clock::now() - age;
    for (const fs::directory_entry& entry : fs::directory_iterator(mailFolder(), error)) {
        // Only folders of our own making; a link is never followed out of the cache.
        if (!entry.is_directory(error) || entry.is_symlink(error)) continue;
        const auto written = fs::last_write_time(entry.path(), error);
        if (!error && written < oldest) fs::remove_all(entry.path(), error);
    }
}

}  // namespace arkelon
