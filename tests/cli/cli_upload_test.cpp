// upload through the real tool and a real FTP server on this machine.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "cli_fixture.h"
#include "support/ftp_server.h"
#include "support/scoped_environment.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

using test::CliRun;

// Fixture that runs a copy of the command-line tool against an FTP server serving a temporary root
// folder; each test starts with a vault holding report.doc and an empty log.
class CliUploadTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        // The test is skipped, not failed, when the server can't run here; missing() gives the
        // reason.
        if (!server.missing().empty()) GTEST_SKIP() << server.missing();
        fs::create_directory(dir.file("bin"));
        // The tool runs from its own bin folder, which is where the tests look for ftp.ini and the
        // Temp folder it stages files in.
        fs::copy_file(ARKELON_CLI_PATH, tool.program);
        dir.write("bin/Arkelon.ini", "Change Logs:500\n");
        // The password file ends in a line end; "wrong" holds a password the server refuses.
        dir.write("password", std::string(test::kFtpPassword) + "\n");
        dir.write("wrong", "nope\n");
        ASSERT_EQ(cli({"create", vault}, tool).status, 0);
        dir.write("report.doc", "the report");
        ASSERT_EQ(cli({"add", vault, dir.file("report.doc")}, tool).status, 0);
        // The log keeps one row a second: the add's row must not take the upload's second.
        sqlite3* db = nullptr;
        sqlite3_open(vault.c_str(), &db);
        sqlite3_exec(db, "delete from log", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // keep.txt sits in the served folder so the injection cases can prove that no DELE ever
        // ran.
        fs::create_directory(root + "/incoming");
        dir.write("root/incoming/keep.txt", "keep me");
    }

    // An empty address means the fixture's server, so a case can point at another one; the
    // password is read from the named file in the test folder, and report.doc is always the item
    // sent.
    CliRun upload(const std::string& user, const std::string& folder, const std::string& passwordFile = "password",
                  const std::string& address = {}) {
        return cli({"upload", vault, "report.doc", "--server", address.empty() ? server.address() : address, "--user",
                    user, "--folder", folder,
                    "--password-file", dir.file(passwordFile)},
                   tool);
    }

    // Members are built in declaration order after the base fixture: root must exist before
    // server, which serves it.
    test::ChildSettings tool{dir.file("bin/arkelon-cli")};
    std::string root = test::madeFolder(dir.file("root"));
    test::FtpServer server{root, dir.file("ftp.log")};
};

TEST_F(CliUploadTest, UploadsTheItemRemembersTheSettingsAndLogsIt) {
    const CliRun run = upload("vault", "incoming");
    ASSERT_EQ(run.status, 0) << run.err;
    // The item lands in the served folder under its own name, with its content unchanged.
    EXPECT_EQ(dir.read("root/incoming/report.doc"), "the report");
    EXPECT_NE(run.err.find("Uploaded successfully..."), std::string::npos) << run.err;
    // The settings keep server, user and folder, but the Password field is written empty.
    EXPECT_EQ(dir.read("bin/ftp.ini"), "Server:" + server.address() + "\nUser:vault\nPassword:\nFolder:incoming\n");
    // The log names the file as staged under bin/Temp, and exactly one such row must exist.
    EXPECT_EQ(test::queryText(vault, "select count() from log where action = 'Uploaded: " + dir.file("bin/Temp") +
                                         "/report.doc'"),
              "1");
}

// A backslash is part of a file name here: the item goes up under its whole name.
TEST_F(CliUploadTest, AnItemWhoseNameHoldsABackslashGoesUpUnderThatName) {
    // The C++ literal holds a single backslash.
    const std::string name = "we\\ird.txt";
    dir.write(name, "odd name");
    ASSERT_EQ(cli({"add", vault, dir.file(name)}, tool).status, 0);
    // The arguments are spelled out because upload() always sends report.doc.
    const CliRun run = cli({"upload", vault, name, "--server", server.address(), "--user", "vault", "--folder", "incoming",
                            "--password-file", dir.file("password")},
                           tool);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read("root/incoming/" + name), "odd name");
    EXPECT_EQ(test::queryText(vault, "select count() from log where action = 'Uploaded: " + dir.file("bin/Temp") + "/" +
                                         name + "'"),
              "1");
}

// No session bus, so no secret store: the password the server took is not kept, and the tool
// says so once.
TEST_F(CliUploadTest, WithoutASecretStoreTheForgottenPasswordIsToldOnce) {
    test::ScopedEnvironment environment;
    // The tool's runs see no session bus address, so no secret store can answer.
    environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    const std::string told = "The password is not remembered: no secret store answered.";
    const CliRun run = upload("vault", "incoming");
    ASSERT_EQ(run.status, 0) << run.err;
    const size_t at = run.err.find(told);
    EXPECT_NE(at, std::string::npos) << run.err;
    // Searching again from one past the first hit proves the note is printed only once.
    EXPECT_EQ(run.err.find(told, at + 1), std::string::npos) << run.err;
    // The note comes after the success message, once the server has taken the password.
    EXPECT_LT(run.err.find("Uploaded successfully..."), at) << run.err;

    // With the refused password the run stops at connecting, so there is no accepted password to
    // report as forgotten.
    const CliRun refused = upload("vault", "", "wrong");
    EXPECT_EQ(refused.err.find(told), std::string::npos) << "a refused password was never to be kept";
}

TEST_F(CliUploadTest, FailuresSayWhereTheyStopped) {
    // Each case gives the arguments, the message expected, whether ftp.ini exists afterwards and
    // an optional address; settings are written when connecting or sending fails, but not when the
    // folder can't be entered.
    const struct {
        std::string user;
        std::string folder;
        std::string passwordFile;
        std::string says;
        bool iniWritten;
        std::string address = {};
    } cases[] = {
        {"vault", "", "wrong", "Failed to connect...", true},
        {"vault", "no/such", "password", "Failed to change directory...", false},
        {"reader", "incoming", "password", "Unable to upload...", true},
        // The disk fills during the transfer: a partial file is no upload.
        {"full", "incoming", "password", "Unable to upload...", true},
        {"vault", "", "password", "Failed to connect...", true, "127.0.0.1:" + std::to_string(test::closedPort())},
    };
    for (const auto& c : cases) {
        // ftp.ini is removed first so its presence reflects only this case's run.
        fs::remove(dir.file("bin/ftp.ini"));
        const CliRun run = upload(c.user, c.folder, c.passwordFile, c.address);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(fs::exists(dir.file("bin/ftp.ini")), c.iniWritten) << c.says;
    }
    // No failure, partial transfers included, leaves an Uploaded row in the log.
    EXPECT_EQ(test::queryText(vault, "select count() from log where action like 'Uploaded:%'"), "0");
}

// Bad input is refused with status 2 before any connection; every injected command names keep.txt,
// which must still be there afterwards.
TEST_F(CliUploadTest, ControlCharactersAndForeignServersNeverReachTheServer) {
    // The carriage return is inside the password's line, so reading one line keeps it in the
    // password.
    dir.write("injected", "s3cret\rDELE incoming/keep.txt\n");
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--server", server.address(), "--user", "vault\r\nDELE incoming/keep.txt", "--password-file",
          dir.file("password")},
         "User Name must not hold control characters."},
        {{"--server", server.address(), "--user", "vault", "--password-file", dir.file("injected")},
         "Password must not hold control characters."},
        {{"--server", server.address(), "--user", "vault", "--folder", "incoming\r\nDELE keep.txt", "--password-file",
          dir.file("password")},
         "Folder Name must not hold control characters."},
        {{"--server", "vault:s3cret@" + server.address(), "--user", "vault", "--password-file", dir.file("password")},
         "Server Name must be a host name or address"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"upload", vault, "report.doc"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = cli(arguments, tool);
        // Status 2 tells refused input apart from the failures that end with 1.
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_EQ(dir.read("root/incoming/keep.txt"), "keep me");
    // Refused input writes no settings.
    EXPECT_FALSE(fs::exists(dir.file("bin/ftp.ini")));
}

}  // namespace
}  // namespace arkelon
