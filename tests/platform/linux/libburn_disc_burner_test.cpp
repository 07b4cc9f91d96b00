// Burning to image files through libburn's stdio: pseudo-drive, read back with xorriso.
#include "platform/linux/libburn_disc_burner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/linux/child_process.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// True only if the shell ran and `command -v` found xorriso (exit code 0).
bool haveXorriso() {
    const auto found = runProcess({"sh", "-c", "command -v xorriso"});
    return found && found->exitCode == 0;
}

// Each byte depends on its position, so a dropped or misplaced block shows up in the comparison.
// For example, i = 0 gives 0, and i = 4096 gives 1, because 4096 × 7919 is a multiple of 256.
std::string someBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 4096) & 0xff);
    return bytes;
}

class DiscBurnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without xorriso nothing can be read back from the image, so each test is skipped.
        if (!haveXorriso()) GTEST_SKIP() << "xorriso is not installed: images cannot be read back";
        fs::create_directories(dir.file("Backup"));
        fs::create_directories(dir.file("out"));
    }

    // Arguments are passed to sh through "$@" with "sh" as $0, so none is split or re-parsed.
    // LC_ALL=C.UTF-8 makes xorriso print names as UTF-8. 2>&1 lets the searches see its reports on
    // either stream. The result is an empty string if the shell could not run.
    std::string xorriso(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xorriso", "-abort_on", "FAILURE"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> shell{"sh", "-c", "LC_ALL=C.UTF-8 \"$@\" 2>&1", "sh"};
        shell.insert(shell.end(), argv.begin(), argv.end());
        const auto run = runProcess(shell);
        return run ? run->output : std::string();
    }

    // Burns `content` under `name` to a fresh image and extracts the image's files.
    DiscResult burnFile(const std::string& name, const std::string& content, std::vector<int>* percents = nullptr) {
        dir.write("Backup/" + name, content);
        LibburnDiscBurner burner;
        // Only Writing-stage percentages are recorded, and only when the caller passed a vector.
        return burner.burn("stdio:" + image, dir.file("Backup/" + name), "Archive", [percents](const DiscProgress& p) {
            if (percents && p.stage == DiscStage::Writing) percents->push_back(p.percent);
        });
    }

    test::TempDir dir;
    std::string image = dir.file("disc.iso");
};

TEST_F(DiscBurnerTest, TheDiscHoldsTheFileByteForByteUnderItsNameAndLabel) {
    // A locale whose charset would mangle the Joliet names if the adapter went by it.
    test::ScopedEnvironment env;
    env.set("LANG", "C");
    env.set("LC_ALL", "C");
    const std::string name = "Tresor Überweisung €.ddbs";
    // 3 MiB + 17 bytes is 3145745, not a multiple of the 2048-byte ISO block, so the last, partial
    // block is checked too.
    const std::string content = someBytes(3 * 1024 * 1024 + 17);
    std::vector<int> percents;
    const DiscResult result = burnFile(name, content, &percents);
    ASSERT_EQ(result, DiscResult::Done);
    // -1 is accepted alongside 0–100.
    EXPECT_TRUE(std::all_of(percents.begin(), percents.end(), [](int p) { return p >= -1 && p <= 100; }));

    xorriso({"-osirrox", "on", "-indev", image, "-extract", "/", dir.file("out")});
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.file("out"))) found.push_back(entry.path().filename());
    // The extracted image must hold only the vault file.
    ASSERT_EQ(found, std::vector<std::string>{name}) << "only the vault file, under its own name";
    EXPECT_EQ(dir.read("out/" + name), content);

    // Joliet alone, without Rock Ridge, must also give the UTF-8 name.
    EXPECT_NE(xorriso({"-read_fs", "norock", "-indev", image, "-find", "/"}).find(name), std::string::npos);
    // The label passed to burn becomes the volume id.
    EXPECT_NE(xorriso({"-indev", image, "-pvd_info"}).find("Volume Id    : Archive"), std::string::npos);
}

TEST_F(DiscBurnerTest, FailuresAreNeverReportedAsDone) {
    dir.write("Backup/v.ddb", someBytes(200000));
    struct Case {
        std::string address;
        std::string file;
        DiscResult expected;
    };
    const Case cases[] = {
        // The drive takes the bytes but the device refuses them.
        {"stdio:/dev/full", dir.file("Backup/v.ddb"), DiscResult::UnableToWrite},
        {"stdio:" + dir.file("missing/dir/x.iso"), dir.file("Backup/v.ddb"), DiscResult::UnableToSetDrive},
        {"stdio:", dir.file("Backup/v.ddb"), DiscResult::NotReady},
        {"stdio:" + image, dir.file("Backup/absent.ddb"), DiscResult::UnableToAddArchive},
        {"stdio:" + image, "Backup/v.ddb", DiscResult::UnableToAddArchive},
    };
    // One burner serves every case, so each failure must leave it able to report the next case's
    // result.
    LibburnDiscBurner burner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + " " + c.file);
        EXPECT_EQ(burner.burn(c.address, c.file, "Archive", nullptr), c.expected);
    }
}

TEST_F(DiscBurnerTest, EraseBlanksAnImageFileAndRefusesWhatCannotBeErased) {
    ASSERT_EQ(burnFile("v.ddb", someBytes(100000)), DiscResult::Done);
    LibburnDiscBurner burner;
    EXPECT_EQ(burner.erase("stdio:" + image, nullptr), DiscResult::Done);
    // After the erase, xorriso's table of contents reports the image as blank.
    EXPECT_NE(xorriso({"-outdev", "stdio:" + image, "-toc"}).find("is blank"), std::string::npos);
    EXPECT_EQ(burner.erase("stdio:/dev/null", nullptr), DiscResult::NotErasable);
    EXPECT_EQ(burner.erase("stdio:" + dir.file("missing/dir/x.iso"), nullptr), DiscResult::UnableToInitialize);
}

TEST_F(DiscBurnerTest, ADriveThatCannotBeOpenedHidesOnlyItself) {
    const std::string good = "stdio:" + image;
    // Extra addresses go to the constructor. The one in a missing folder cannot be opened and must
    // not hide the good one.
    LibburnDiscBurner burner({"stdio:" + dir.file("missing/dir/x.iso"), good});
    std::vector<DiscDrive> extras;
    for (const DiscDrive& drive : burner.drives())
        if (drive.address.starts_with("stdio:")) extras.push_back(drive);
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras[0].address, good);
    EXPECT_EQ(extras[0].name, good);
    EXPECT_TRUE(extras[0].canBurn);
    // Listing twice lists each drive once each time.
    EXPECT_EQ(burner.drives().size(), burner.drives().size());
}

// Empty parts, whether between two semicolons or after the last one, are dropped; spaces inside an
// address are kept.
TEST(DriveAddresses, SplitAtSemicolonsSkippingEmptyParts) {
    EXPECT_EQ(splitDriveAddresses("stdio:/a.iso;;stdio:/b c.iso;"),
              (std::vector<std::string>{"stdio:/a.iso", "stdio:/b c.iso"}));
    EXPECT_TRUE(splitDriveAddresses("").empty());
}

}  // namespace
}  // namespace arkelon
