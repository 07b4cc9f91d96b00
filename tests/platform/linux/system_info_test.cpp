/*
 * Checks what LinuxSystemInfo reports about the running test program and machine, and how kernel
 * release strings are parsed into version numbers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/linux/linux_system_info.h"

namespace arkelon {
namespace {

TEST(LinuxSystemInfo, ReportsTheRunningProgramAndMachine) {
    LinuxSystemInfo info;
    // Holds only when run from the test binary named platform_tests.
    EXPECT_EQ(std::filesystem::path(info.programPath()).filename(), "platform_tests");
    EXPECT_FALSE(info.computerName().empty());
    EXPECT_FALSE(info.userName().empty());
    EXPECT_EQ(info.temporaryPath().back(), '/');
    const auto version = info.version();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->platform, PlatformId::Linux);
    EXPECT_GE(version->major, 2);
}

TEST(LinuxSystemInfo, KernelReleaseParsing) {
    const auto record = parseKernelRelease("6.1.0-18-amd64");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->major, 6);
    EXPECT_EQ(record->minor, 1);
    // Text without leading numbers gives no record; neither does a null pointer.
    EXPECT_FALSE(parseKernelRelease("garbage"));
    EXPECT_FALSE(parseKernelRelease(nullptr));
}

}  // namespace
}  // namespace arkelon
