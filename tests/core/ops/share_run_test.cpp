// Sharing into new vaults on real files: which destinations are refused, what a stopped or
// partly failed share leaves.
#include "core/ops/share_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/ports/progress.h"
#include "core/store/connection.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

constexpr const char* kSame = "Source and Destination Vaults can not be the same.     ";

TEST(ShareDestination, TheOpenVaultIsKnownUnderEveryNameAndAsTheTargetOfEncryption) {
    test::TempDir dir;
    const std::string plain = dir.file("v.ddb");
    const std::string secure = dir.file("s.ddbs");
    test::writeEmptyVault(plain);
    test::writeEmptyVault(secure);
    fs::create_symlink(plain, dir.file("link.ddb"));
    struct Case {
        std::string open;
        std::string destination;
        bool encrypt;
        bool refused;
    };
    const Case cases[] = {
        {plain, plain, false, true},
        {plain, dir.path() + "./sub/../v.ddb", false, true},
        {plain, dir.file("link.ddb"), false, true},
        {plain, dir.file("other.ddb"), true, false},
        {secure, dir.file("s.ddb"), true, true},
        {secure, dir.file("s.ddb"), false, false},
    };
    fs::create_directory(dir.file("sub"));
    for (const Case& c : cases) {
        const auto refusal = shareDestinationRefusal(c.open, c.destination, c.encrypt);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.destination;
        EXPECT_EQ(refusal.value_or(kSame), kSame);
    }
}

TEST(ShareToVault, StoppedShareKeepsWhatWasCopiedAndMissingItemsAreLogged) {
    test::TempDir dir;
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    test::insertItems(vault, {{"/a/one.txt", 1, "1"}, {"/a/two.txt", 1, "2"}, {"/a/three.txt", 1, "3"}});
    Connection connection;
    ASSERT_TRUE(connection.open(vault));
    NullProgress progress;
    const std::vector<ItemKey> keys{{"/a/gone.txt", 1}, {"/a/one.txt", 1}, {"/a/two.txt", 1}, {"/a/three.txt", 1}};
    const ShareResult result = shareToVault(connection.get(), vault, dir.file("out.ddb"), keys, std::nullopt, progress,
                                            [](size_t done, const std::string&) { return done < 2; });
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.log, std::vector<std::string>{"Unable to share file: gone.txt"});
    EXPECT_EQ(result.sharedPath, dir.file("out.ddb"));
    EXPECT_EQ(test::queryText(dir.file("out.ddb"), "select group_concat(name) from vault"), "/a/one.txt");
    const ShareResult same = shareToVault(connection.get(), vault, vault, keys, std::nullopt, progress, {});
    EXPECT_FALSE(same.started);
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "3");
}

}  // namespace
}  // namespace arkelon
