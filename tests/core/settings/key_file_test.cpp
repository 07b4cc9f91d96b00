#include <gtest/gtest.h>

#include "core/settings/key_file.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

constexpr std::string_view kServer = "Server:";
constexpr std::string_view kHour = "Hour:";

TEST(KeyFile, ValuesFollowTheReadingRules) {
    const struct {
        const char* content;
        size_t buffer;
        size_t minLength;
        std::string server;
        int hour;
    } cases[] = {
        {"Server:a\nHour:5\nServer:b\n", kWholeLines, 0, "b", 5},  // the last line of a key wins
        {"Server:a\r\nHour: 7x\r\n", kWholeLines, 0, "a", 7},     // Windows line ends, atoi numbers
        {"Hour:3\rServer:x\r", kWholeLines, 0, "", 3},            // a lone return ends no line
        {"Server:abc\r", kWholeLines, 0, "abc", 19},              // nor the file, but is no part of a value
        {"Server:abc\r\r\r\nHour:1\r\r", kWholeLines, 0, "abc", 1},  // nor are several
        {"server:a\nHOUR:4\n", kWholeLines, 0, "", 19},           // keys keep their case
        {"Server:abcdefgh\n", 10, 0, "ab", 19},                   // an over-long line is cut at the buffer
        {"Server:abServer:z\n", 10, 0, "z", 19},                  // and its pieces are lines of their own
        {"Hour:\nServer:\n", kWholeLines, 5, "", 19},             // short lines are dropped ("Hour:" is 5)
        {"Hour:\nServer:\n", kWholeLines, 0, "", 0},              // or read: an empty number is 0
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        dir.write("f.ini", c.content);
        const auto file = KeyFile::read(dir.file("f.ini"), {kServer, kHour}, c.buffer, c.minLength);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->text(kServer), c.server);
        EXPECT_EQ(file->number(kHour, 19), c.hour);
    }
}

TEST(KeyFile, OnlyDeclaredKeysAreReadAndAMissingFileIsNone) {
    test::TempDir dir;
    dir.write("f.ini", "Server:a\nUser:b\n");
    const auto file = KeyFile::read(dir.file("f.ini"), {kServer});
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->holds(kServer));
    EXPECT_FALSE(file->holds("User:"));
    EXPECT_EQ(file->text("User:"), "");
    EXPECT_FALSE(KeyFile::read(dir.file("missing.ini"), {kServer}));
}

TEST(KeyFile, WrittenLinesReadBack) {
    test::TempDir dir;
    const std::string text = keyFileText({{kServer, "host:21"}, {kHour, "12"}, {"Empty:", ""}});
    EXPECT_EQ(text, "Server:host:21\nHour:12\nEmpty:\n");
    dir.write("f.ini", text);
    const auto file = KeyFile::read(dir.file("f.ini"), {kServer, kHour, "Empty:"});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text(kServer), "host:21");
    EXPECT_EQ(file->number(kHour, 0), 12);
    EXPECT_TRUE(file->holds("Empty:"));
}

}  // namespace
}  // namespace arkelon
