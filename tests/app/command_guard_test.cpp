/*
 * Tests CommandGuard over a shared busy flag. The first guard sets the flag and clears it when its
 * scope ends. A guard made while the flag is set reports not running and leaves the flag alone. An
 * exception that unwinds the scope clears the flag too.
 */
#include "app/command_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace arkelon {
namespace {

TEST(CommandGuard, ASecondEntryWhileTheFirstRunsIsRefused) {
    bool busy = false;
    {
        const CommandGuard first(busy);
        EXPECT_TRUE(first.running());
        EXPECT_TRUE(busy);
        {
            const CommandGuard second(busy);
            EXPECT_FALSE(second.running());
            EXPECT_FALSE(second);
        }
        // The refused entry must not release the flag the first one holds.
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);
    const CommandGuard again(busy);
    EXPECT_TRUE(again);
}

TEST(CommandGuard, AnExceptionReleasesTheCommand) {
    bool busy = false;
    const auto failingCommand = [&] {
        const CommandGuard guard(busy);
        ASSERT_TRUE(guard.running());
        throw std::runtime_error("the command failed");
    };
    EXPECT_THROW(failingCommand(), std::runtime_error);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(CommandGuard(busy).running());
}

}  // namespace
}  // namespace arkelon
