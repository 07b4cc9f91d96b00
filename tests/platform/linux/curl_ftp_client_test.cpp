// The libcurl adapter against a real FTP server on this machine, and against one that never
// answers.
#include "platform/linux/curl_ftp_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/ftp_server.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

// Fixture giving each test a fresh temporary folder whose "root" subfolder is served by a local
// FTP server. Every upload goes through one client with fixed timeouts.
class CurlFtpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A non-empty missing() means the server cannot run here, so the test is skipped instead
        // of failing.
        if (!server.missing().empty()) GTEST_SKIP() << server.missing();
        // Upload targets: a two-level folder whose name holds a space, and "incoming".
        fs::create_directories(root + "/sub dir/deeper");
        fs::create_directories(root + "/incoming");
        // The explicit length of 17 keeps the embedded NUL and the bytes after it; built from the
        // literal alone, the string would stop at the NUL. The CR LF pair means a transfer that
        // rewrote line endings would fail the byte-for-byte comparisons.
        dir.write("report.doc", std::string("binary\r\n\0\x01\xff data", 17));
    }

    // Every request uploads the local report.doc with the fixture's password; only the user, the
    // folder and the remote name vary.
    FtpRequest request(const std::string& user, const std::string& folder, const std::string& remoteName = "report.doc") {
        return {server.address(), user, test::kFtpPassword, folder, dir.file("report.doc"), remoteName};
    }

    test::TempDir dir;
    std::string root = dir.file("root");
    test::FtpServer server{test::madeFolder(root), dir.file("ftp.log")};
    // Three five-second limits, so the silent-server case ends within seconds instead of waiting
    // indefinitely.
    CurlFtpClient client{{std::chrono::seconds(5), std::chrono::seconds(5), std::chrono::seconds(5)}};
};

// An empty folder stores into the login folder. A leading slash on "/incoming" still lands under
// root. A remote name with spaces, "#?%;" and non-ASCII bytes must arrive unaltered.
TEST_F(CurlFtpClientTest, StoresTheFileByteForByteWhereAsked) {
    const struct {
        std::string folder;
        std::string remoteName;
        std::string landsAt;
    } cases[] = {
        {"", "report.doc", "report.doc"},
        {"sub dir/deeper", "report.doc", "sub dir/deeper/report.doc"},
        {"/incoming", "report.doc", "incoming/report.doc"},
        {"incoming", "\xC3\xBCn\xC3\xAF #?%;x.doc", "incoming/\xC3\xBCn\xC3\xAF #?%;x.doc"},
    };
    for (const auto& c : cases) {
        const FtpResult result = client.upload(request("vault", c.folder, c.remoteName), {});
        EXPECT_EQ(result.outcome, FtpOutcome::Uploaded) << c.landsAt << ": " << result.errorText;
        EXPECT_TRUE(result.loggedIn);
        // The stored copy is read from the served folder and compared with the local source.
        EXPECT_EQ(dir.read("root/" + c.landsAt), dir.read("report.doc")) << c.landsAt;
    }
}

// loggedIn separates failures before login from those after it. A wrong password, an unknown user,
// a closed port and a server that never greets all count as ConnectFailed.
TEST_F(CurlFtpClientTest, ReportsTheStageThatFailed) {
    test::SilentServer silent;
    const struct {
        FtpRequest request;
        FtpOutcome outcome;
        bool loggedIn;
    } cases[] = {
        {{server.address(), "vault", "wrong", "", dir.file("report.doc"), "x.doc"}, FtpOutcome::ConnectFailed, false},
        {{server.address(), "nobody", "s3cret", "", dir.file("report.doc"), "x.doc"}, FtpOutcome::ConnectFailed, false},
        {request("vault", "no/such"), FtpOutcome::FolderFailed, true},
        {request("reader", "incoming"), FtpOutcome::UploadFailed, true},
        // The disk fills: a partial file is a failure.
        {request("full", "incoming"), FtpOutcome::UploadFailed, true},
        {{"127.0.0.1:" + std::to_string(test::closedPort()), "vault", "s3cret", "", dir.file("report.doc"), "x.doc"},
         FtpOutcome::ConnectFailed, false},
        // Never a greeting: the reply deadline ends it.
        {{silent.address(), "vault", "s3cret", "", dir.file("report.doc"), "x.doc"}, FtpOutcome::ConnectFailed, false},
    };
    for (const auto& c : cases) {
        const FtpResult result = client.upload(c.request, {});
        EXPECT_EQ(result.outcome, c.outcome) << c.request.user << "@" << c.request.server << "/" << c.request.folder;
        EXPECT_EQ(result.loggedIn, c.loggedIn) << c.request.user;
        // Every failure, whatever its stage, carries error text.
        EXPECT_FALSE(result.errorText.empty());
    }
    // The cases that name x.doc in the login folder all fail before anything is stored there.
    EXPECT_FALSE(fs::exists(root + "/x.doc"));
}

// A successful upload reports exactly two stages, in this order; no stage is reported for
// connecting.
TEST_F(CurlFtpClientTest, TellsTheStagesAndStopsWhenCancelled) {
    std::vector<FtpStage> stages;
    FtpCallbacks callbacks;
    callbacks.stage = [&](FtpStage stage) { stages.push_back(stage); };
    ASSERT_EQ(client.upload(request("vault", "incoming"), callbacks).outcome, FtpOutcome::Uploaded);
    EXPECT_EQ(stages, (std::vector<FtpStage>{FtpStage::ChangingFolder, FtpStage::Transmitting}));

    // Cancellation is requested from the start, so the upload ends Cancelled and no other.doc
    // appears on the server.
    callbacks.cancelled = [] { return true; };
    const FtpResult cancelled = client.upload(request("vault", "", "other.doc"), callbacks);
    EXPECT_EQ(cancelled.outcome, FtpOutcome::Cancelled);
    EXPECT_FALSE(fs::exists(root + "/other.doc"));
}

}  // namespace
}  // namespace arkelon
