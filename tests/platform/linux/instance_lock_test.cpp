/*
 * Tests the per-name instance lock built on flock, and the choice of the folder that holds the
 * lock files. Locks are contended between objects in one process, with a forked child killed by
 * SIGKILL, and in a folder that cannot be used. Folder choice is tested through the environment
 * and through chooseLockFolder, which takes the chosen folder, the user id and the runtime and
 * temporary parent folders explicitly. That makes permission checks and planted folders testable
 * without touching the real system paths. ScopedVariable puts each changed variable back when a
 * test ends.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <optional>

#include "platform/linux/flock_instance_lock.h"
#include "platform/linux/instance_lock_folder.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// The lock is released when its object is destroyed, so the block's end frees "TMRQ" for the later
// holder.
TEST(FlockInstanceLock, SecondHolderIsRefusedUntilTheFirstIsGone) {
    test::TempDir dir;
    {
        FlockInstanceLock first(dir.path());
        ASSERT_EQ(first.acquire("TMRQ"), LockResult::Acquired);
        FlockInstanceLock second(dir.path());
        EXPECT_EQ(second.acquire("TMRQ"), LockResult::AlreadyHeld);
        FlockInstanceLock other(dir.path());
        // A different name uses a different file (arkelon-<name>.lock), so it never contends with
        // "TMRQ".
        EXPECT_EQ(other.acquire("OTHER"), LockResult::Acquired);
    }
    FlockInstanceLock later(dir.path());
    EXPECT_EQ(later.acquire("TMRQ"), LockResult::Acquired);
}

TEST(FlockInstanceLock, KernelReleasesTheLockOfAKilledProcess) {
    test::TempDir dir;
    int ready[2];
    // The pipe makes the parent wait until the child has really acquired the lock; without it, the
    // parent's check could run first and pass wrongly.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        FlockInstanceLock held(dir.path());
        const char ok = held.acquire("TMRQ") == LockResult::Acquired ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        // pause() keeps the child alive, holding the lock, until SIGKILL. _exit skips the static
        // destructors and atexit handlers of the forked copy of the test program.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    FlockInstanceLock blocked(dir.path());
    // While the child lives, the lock is held by another process.
    EXPECT_EQ(blocked.acquire("TMRQ"), LockResult::AlreadyHeld);

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The same object retries successfully: an AlreadyHeld result does not stop later attempts.
    EXPECT_EQ(blocked.acquire("TMRQ"), LockResult::Acquired);
    close(ready[0]);
    close(ready[1]);
}

TEST(FlockInstanceLock, UnusableFolderFails) {
    FlockInstanceLock lock("/nonexistent/folder");
    EXPECT_EQ(lock.acquire("TMRQ"), LockResult::Failed);
    // The message is built from the folder, "/arkelon-", the name and ".lock", followed by the
    // system error text.
    EXPECT_EQ(lock.problem(), "/nonexistent/folder/arkelon-TMRQ.lock cannot be opened: No such file or directory.");
}

// Sets a variable for one test and puts back what was there.
class ScopedVariable {
public:
    // saved_ is filled only if the variable exists, so a variable that was unset is unset again on
    // destruction.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        set(value);
    }
    ~ScopedVariable() { set(saved_); }

private:
    // An empty optional removes the variable; otherwise setenv overwrites any current value.
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // constant.
    const char* name_;
    std::optional<std::string> saved_;
};

// A lock built without a folder takes it from kLockFolderVariable.
TEST(FlockInstanceLock, ProgramVariablePutsTheLockElsewhere) {
    test::TempDir dir;
    ScopedVariable chosen(kLockFolderVariable, dir.path());
    FlockInstanceLock first;
    ASSERT_EQ(first.acquire("TMRQ"), LockResult::Acquired);
    EXPECT_TRUE(std::filesystem::exists(dir.file("arkelon-TMRQ.lock")));
    FlockInstanceLock second;
    EXPECT_EQ(second.acquire("TMRQ"), LockResult::AlreadyHeld);
}

// A desktop session sets XDG_RUNTIME_DIR and cron does not: both must meet the same lock.
TEST(InstanceLockFolder, SessionVariablesDoNotMoveTheLock) {
    test::TempDir runtime;
    // The program's own variable is cleared so that only the session variable could move the
    // folder.
    ScopedVariable chosen(kLockFolderVariable, std::nullopt);
    std::string withSession;
    {
        ScopedVariable session("XDG_RUNTIME_DIR", runtime.path());
        withSession = instanceLockFolder().path;
    }
    ScopedVariable noSession("XDG_RUNTIME_DIR", std::nullopt);
    const std::string fromCron = instanceLockFolder().path;
    EXPECT_FALSE(fromCron.empty()) << instanceLockFolder().problem;
    EXPECT_EQ(withSession, fromCron);
    // The runtime folder named by XDG_RUNTIME_DIR is never used.
    EXPECT_FALSE(fromCron.starts_with(runtime.path()));
}

// With no chosen folder, <run>/<uid> is used when only its owner can write to it. A chosen folder
// wins over it. Returned paths end in "/".
TEST(InstanceLockFolder, RuntimeFolderOfTheUserComesFirst) {
    test::TempDir dir;
    const uid_t uid = geteuid();
    const std::string runtime = dir.file("run/" + std::to_string(uid));
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    EXPECT_EQ(chooseLockFolder("", uid, dir.file("run"), dir.file("tmp")).path, runtime + "/");
    EXPECT_EQ(chooseLockFolder(dir.file("mine"), uid, dir.file("run"), dir.file("tmp")).path, dir.file("mine") + "/");
}

TEST(InstanceLockFolder, WithoutAUsableRuntimeFolderAFolderOfItsOwnIsMade) {
    test::TempDir dir;
    const uid_t uid = geteuid();
    std::filesystem::create_directories(dir.file("tmp"));
    const std::string own = dir.file("tmp/arkelon-" + std::to_string(uid));
    const std::string runtime = dir.file("run/" + std::to_string(uid));
    // -1 stands for no runtime folder; 0770 counts as writable by others because of the group
    // write bit.
    for (int mode : {-1, 0777, 0770}) {  // missing, or writable by others
        SCOPED_TRACE(mode);
        // Both folders are removed each round, so the earlier round's folder cannot stand in for
        // one that must be made.
        std::filesystem::remove_all(dir.file("run"));
        std::filesystem::remove_all(own);
        if (mode >= 0) {
            std::filesystem::create_directories(runtime);
            ::chmod(runtime.c_str(), static_cast<mode_t>(mode));
        }
        EXPECT_EQ(chooseLockFolder("", uid, dir.file("run"), dir.file("tmp")).path, own + "/");
        struct stat info {};
        ASSERT_EQ(::lstat(own.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The folder made under tmp allows only its owner, whatever the umask.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

// Each planted object at the user's own path under tmp makes chooseLockFolder return an empty path
// with the exact problem text.
TEST(InstanceLockFolder, PlantedFolderIsRefused) {
    test::TempDir dir;
    const uid_t uid = geteuid();
    std::filesystem::create_directories(dir.file("tmp"));
    std::filesystem::create_directories(dir.file("elsewhere"));
    const std::string own = dir.file("tmp/arkelon-" + std::to_string(uid));
    struct Case {
        const char* what;
        std::function<void()> plant;
        uid_t asUser;
        std::string problem;
    };
    const std::vector<Case> cases{
        {"link", [&] { std::filesystem::create_directory_symlink(dir.file("elsewhere"), own); }, uid,
         own + " is a symbolic link, not a folder."},
        {"file", [&] { dir.write("tmp/arkelon-" + std::to_string(uid), "x"); }, uid, own + " is not a folder."},
        {"open to all", [&] {
             std::filesystem::create_directory(own);
             ::chmod(own.c_str(), 0777);
         }, uid, own + " can be written by other users."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(own);
        c.plant();
        const LockFolder folder = chooseLockFolder("", c.asUser, dir.file("run"), dir.file("tmp"));
        EXPECT_TRUE(folder.path.empty());
        EXPECT_EQ(folder.problem, c.problem);
    }
    // Made by someone else: the folder of the user with the next id is ours, not theirs.
    const std::string theirs = dir.file("tmp/arkelon-" + std::to_string(uid + 1));
    // This process creates the folder, so its owner is the current user and not uid + 1. The 0700
    // mode does not save it.
    std::filesystem::create_directory(theirs);
    ::chmod(theirs.c_str(), 0700);
    const LockFolder folder = chooseLockFolder("", uid + 1, dir.file("run"), dir.file("tmp"));
    EXPECT_TRUE(folder.path.empty());
    EXPECT_EQ(folder.problem, theirs + " belongs to another user.");

    // tmp/none does not exist, so acquiring fails and says why.
    FlockInstanceLock refused(dir.file("tmp/none"));
    EXPECT_EQ(refused.acquire("TMRQ"), LockResult::Failed);
    EXPECT_FALSE(refused.problem().empty());
}

}  // namespace
}  // namespace arkelon
