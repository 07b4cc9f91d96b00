/*
 * Checks the instance lock kept in a folder under a name. A second holder of the same name is
 * refused while the first lives, while a different name is free. The lock goes away when its
 * holder is destroyed or its process is killed. The fork test waits on a pipe, so the parent tests
 * only after the child holds the lock.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/flock_instance_lock.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

TEST(FlockInstanceLock, SecondHolderIsRefusedUntilTheFirstIsGone) {
    test::TempDir dir;
    {
        FlockInstanceLock first(dir.path());
        ASSERT_EQ(first.acquire("TMRQ"), LockResult::Acquired);
        FlockInstanceLock second(dir.path());
        EXPECT_EQ(second.acquire("TMRQ"), LockResult::AlreadyHeld);
        FlockInstanceLock other(dir.path());
        EXPECT_EQ(other.acquire("OTHER"), LockResult::Acquired);
    }
    FlockInstanceLock later(dir.path());
    EXPECT_EQ(later.acquire("TMRQ"), LockResult::Acquired);
}

TEST(FlockInstanceLock, KernelReleasesTheLockOfAKilledProcess) {
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        FlockInstanceLock held(dir.path());
        const char ok = held.acquire("TMRQ") == LockResult::Acquired ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        // The child keeps the lock until SIGKILL ends it, so only the kernel can release it.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    FlockInstanceLock blocked(dir.path());
    EXPECT_EQ(blocked.acquire("TMRQ"), LockResult::AlreadyHeld);

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The same object that was refused succeeds once the child has been reaped, without being
    // recreated.
    EXPECT_EQ(blocked.acquire("TMRQ"), LockResult::Acquired);
    close(ready[0]);
    close(ready[1]);
}

TEST(FlockInstanceLock, UnusableFolderFails) {
    FlockInstanceLock lock("/nonexistent/folder");
    EXPECT_EQ(lock.acquire("TMRQ"), LockResult::Failed);
}

}  // namespace
}  // namespace arkelon
