// The typed name of a captured picture as a file name in Temp.
#include "core/ops/capture_name.h"

#include <gtest/gtest.h>

namespace arkelon {
namespace {

// shown is the exact refusal text expected, trailing spaces included.
struct NameCase {
    std::string name;
    const char* shown;  // empty: accepted
};

// 251 bytes of 'x' pass and 252 are refused. 130 copies of the two-byte "é" are 260 bytes, so they
// fail the 251-byte file-name limit even though they are only 130 characters.
TEST(CaptureName, NamesAreCheckedLikeDescriptionsAndAsFileNames) {
    const NameCase cases[] = {
        {"Invoice March", ""},
        {"Tr\xc3\xa9sor 2008", ""},
        {"", "Please enter Description first.    "},
        {"a/b", "Special characters are not allowed.    "},
        {"..\\..\\etc", "Special characters are not allowed.    "},
        {"none", "\"none\" is a reserved keyword and can not be used in this context.     "},
        {std::string(251, 'x'), ""},
        {std::string(252, 'x'), "Name is too long for a file name. Max size is 251 bytes.    "},
        // 130 two-byte characters pass the description's 300 characters, not the file system's bytes.
        {[] {
             std::string text;
             for (int i = 0; i < 130; ++i) text += "\xc3\xa9";
             return text;
         }(),
         "Name is too long for a file name. Max size is 251 bytes.    "},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        // value_or("") turns "no refusal" into the empty string the table uses for accepted names.
        EXPECT_EQ(captureNameRefusal(c.name, ".bmp").value_or(""), c.shown);
    }
}

// capturePath joins folder, name and extension. It gives nothing when the name would leave Temp
// ("../x"), when the name is "." with no extension, or when the folder lacks its trailing slash.
TEST(CaptureName, ThePathLiesDirectlyInTemp) {
    EXPECT_EQ(capturePath("/p/Temp/", "shot", ".bmp"), "/p/Temp/shot.bmp");
    EXPECT_EQ(capturePath("/p/Temp/", "2008-03-07 09-05-02", ".jpg"), "/p/Temp/2008-03-07 09-05-02.jpg");
    EXPECT_FALSE(capturePath("/p/Temp/", "../x", ".bmp"));
    EXPECT_FALSE(capturePath("/p/Temp/", ".", ""));
    EXPECT_FALSE(capturePath("/p/Temp", "x", ".bmp"));
}

// Only some fields of each source's wording are checked; the scanner's renameFailed text keeps its
// trailing spaces.
TEST(CaptureName, EachSourceHasItsOwnWording) {
    EXPECT_EQ(captureWording(CaptureSource::Clipboard).nameCaption, "Enter Name For Clipboard File");
    EXPECT_EQ(captureWording(CaptureSource::Clipboard).workFile, "clipboard.bmp");
    EXPECT_EQ(captureWording(CaptureSource::Scanner).extension, ".jpg");
    EXPECT_EQ(captureWording(CaptureSource::Scanner).renameFailed, "Unable to rename scanned file.     ");
}

}  // namespace
}  // namespace arkelon
