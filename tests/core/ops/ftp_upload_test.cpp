// The upload's rules with a scripted client and store: the field checks, ftp.ini, and when the
// password is kept.
#include "core/ops/ftp_upload.h"

#include <gtest/gtest.h>

#include <map>

#include "core/ports/secret_store.h"
#include "core/settings/program_folders.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// A client that never connects: it keeps the last request it was given and returns whatever answer
// the test set, so a test can both steer the outcome and check what uploadFile asked for.
class ScriptedFtpClient : public FtpClient {
public:
    // The callbacks are ignored, and each call overwrites `sent`, so after several uploads only
    // the last request can be checked.
    FtpResult upload(const FtpRequest& request, const FtpCallbacks&) override {
        sent = request;
        return answer;
    }
    FtpResult answer;
    FtpRequest sent;
};

// Passwords live in a map keyed "server|user", and `answers` set to false makes every store call
// refuse, which stands for a secret store that is not available.
class MapSecretStore : public SecretStore {
public:
    // A key that was never stored gives nullopt, the same answer a store with nothing saved gives.
    std::optional<std::string> lookup(const std::string& server, const std::string& user) override {
        const auto found = kept.find(server + "|" + user);
        return found == kept.end() ? std::nullopt : std::optional(found->second);
    }
    // While `answers` is false nothing is written and false comes back, so a test can see that the
    // password was left where it was before.
    bool store(const std::string& server, const std::string& user, const std::string& password) override {
        if (!answers) return false;
        kept[server + "|" + user] = password;
        return true;
    }
    bool answers = true;
    std::map<std::string, std::string> kept;
};

// Passes every check; each case below starts from it and changes one or two fields, and the server
// carries a port so the ":port" form is part of the accepted baseline.
FtpFields valid() { return {"ftp.example:2121", "ann", "s3cret", "incoming"}; }

// A nullopt refusal means the fields are accepted. The case with both server and user empty gets
// only the Server message, so Server is checked before User.
TEST(FtpFieldsTest, RefusesInOrderAndNeverLetsControlCharactersThrough) {
    // Copies valid() and applies one change to the copy, so the cases cannot affect one another.
    const auto with = [](auto change) {
        FtpFields fields = valid();
        change(fields);
        return fields;
    };
    const struct {
        FtpFields fields;
        std::optional<std::string> refusal;
    } cases[] = {
        {valid(), std::nullopt},
        {with([](FtpFields& f) { f.folder = ""; }), std::nullopt},
        {with([](FtpFields& f) { f.server = "[::1]:21"; }), std::nullopt},
        {with([](FtpFields& f) { f.server = "192.168.1.2"; }), std::nullopt},
        {with([](FtpFields& f) { f.server = ""; f.user = ""; }), "Please enter Server Name first.     "},
        {with([](FtpFields& f) { f.server = std::string(301, 'a'); }), "Server Name is too long.     "},
        // 151 two-byte characters are 302 bytes, more than ftp.ini's line holds back.
        {with([](FtpFields& f) {
             // Cleared first so the loop alone decides the string, exactly 151 copies of the
             // two-byte sequence.
             f.server.clear();
             for (int i = 0; i < 151; ++i) f.server += "\xC3\xA9";
         }),
         "Server Name is too long.     "},
        {with([](FtpFields& f) { f.user = ""; }), "Please enter User Name first.     "},
        {with([](FtpFields& f) { f.user = std::string(51, 'u'); }), "User Name is too long.     "},
        {with([](FtpFields& f) { f.password = ""; }), "Please enter Password Name first.     "},
        {with([](FtpFields& f) { f.password = std::string(31, 'p'); }), "Password is too long.      "},
        {with([](FtpFields& f) { f.password = "pw\r\nDELE report.doc"; }),
         "Password must not hold control characters.     "},
        {with([](FtpFields& f) { f.user = "ann\nDELE x"; }), "User Name must not hold control characters.     "},
        {with([](FtpFields& f) { f.folder = "in\rcoming"; }), "Folder Name must not hold control characters.     "},
        {with([](FtpFields& f) { f.server = "host\t"; }), "Server Name must not hold control characters.     "},
        {with([](FtpFields& f) { f.server = "user:pw@other.example"; }),
         "Server Name must be a host name or address, with an optional :port.     "},
        {with([](FtpFields& f) { f.server = "ftp://host"; }),
         "Server Name must be a host name or address, with an optional :port.     "},
        {with([](FtpFields& f) { f.server = "host:21x"; }),
         "Server Name must be a host name or address, with an optional :port.     "},
        {with([](FtpFields& f) { f.server = "host/x?y#z"; }),
         "Server Name must be a host name or address, with an optional :port.     "},
    };
    // Server and user are streamed on failure, which is enough to tell which case went wrong.
    for (const auto& c : cases)
        EXPECT_EQ(ftpFieldsRefusal(c.fields), c.refusal) << c.fields.server << " " << c.fields.user;
}

// ftp.ini is read from the top of the temp dir, where these tests expect the upload to write it.
class FtpUploadTest : public ::testing::Test {
protected:
    std::string ftpIni() { return dir.read("ftp.ini"); }

    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    ScriptedFtpClient client;
    MapSecretStore secrets;
};

// In each case the FtpResult gives outcome, whether the login succeeded, and the server's text.
// ConnectFailed with no login still writes ftp.ini but keeps no password. FolderFailed after a
// login keeps the password but writes no ftp.ini. Cancelled reads like a failed upload.
TEST_F(FtpUploadTest, RemembersTheFieldsAndKeepsOnlyAPasswordTheServerTook) {
    const struct {
        FtpResult answer;
        bool iniWritten;
        bool passwordKept;
        std::string status;
    } cases[] = {
        {{FtpOutcome::Uploaded, true, ""}, true, true, "Uploaded successfully..."},
        {{FtpOutcome::UploadFailed, true, "Failed FTP upload: 550"}, true, true, "Unable to upload..."},
        {{FtpOutcome::ConnectFailed, false, "Access denied: 530"}, true, false, "Failed to connect..."},
        {{FtpOutcome::FolderFailed, true, "Server denied you to change to the given directory"}, false, true,
         "Failed to change directory..."},
        {{FtpOutcome::Cancelled, true, "Operation was aborted by an application callback"}, true, true,
         "Unable to upload..."},
    };
    for (const auto& c : cases) {
        // Both the file and the store are cleared so that nothing left by an earlier case counts
        // for this one.
        std::filesystem::remove(dir.file("ftp.ini"));
        secrets.kept.clear();
        client.answer = c.answer;
        const FtpResult result = uploadFile(client, secrets, folders, valid(), "/p/Temp/report.doc", {});
        EXPECT_EQ(ftpOutcomeText(result.outcome), c.status);
        // The remote name is the last part of the local path.
        EXPECT_EQ(client.sent.remoteName, "report.doc");
        EXPECT_EQ(std::filesystem::exists(dir.file("ftp.ini")), c.iniWritten) << c.status;
        if (c.iniWritten) {
            // The password line is written empty: the password goes only to the store.
            EXPECT_EQ(ftpIni(), "Server:ftp.example:2121\nUser:ann\nPassword:\nFolder:incoming\n");
        }
        EXPECT_EQ(secrets.kept.count("ftp.example:2121|ann"), c.passwordKept ? 1u : 0u) << c.status;
    }
}

// Without a secret store that answers, a password the server took cannot be kept: the result
// says so, so that the user is told.
TEST_F(FtpUploadTest, APasswordNoStoreKeptIsReportedForgotten) {
    // The password is forgotten only when the login succeeded and the store refused. A failed
    // login with a refusing store is not forgotten, because nothing was accepted to keep.
    const struct {
        bool storeAnswers;
        bool loggedIn;
        bool forgotten;
    } cases[] = {{true, true, false}, {false, true, true}, {false, false, false}};
    for (const auto& c : cases) {
        secrets.answers = c.storeAnswers;
        client.answer = {c.loggedIn ? FtpOutcome::Uploaded : FtpOutcome::ConnectFailed, c.loggedIn, ""};
        const FtpUploadResult result = uploadFile(client, secrets, folders, valid(), "/p/Temp/report.doc", {});
        EXPECT_EQ(result.passwordForgotten, c.forgotten) << c.storeAnswers << c.loggedIn;
    }
}

// A backslash is not taken as a folder separator, so the whole name after the last '/' is sent.
TEST_F(FtpUploadTest, TheRemoteNameIsTheWholeFileNameBackslashesIncluded) {
    client.answer = {FtpOutcome::Uploaded, true, ""};
    uploadFile(client, secrets, folders, valid(), "/p/Temp/we\\ird.txt", {});
    EXPECT_EQ(client.sent.remoteName, "we\\ird.txt");
}

TEST_F(FtpUploadTest, ConnectFailureTextIsOneLineWithTheBoxPadding) {
    // The "\r\n" is dropped and the space after it kept, then a period and the box padding are
    // added. An outcome other than ConnectFailed gives no text.
    EXPECT_EQ(ftpConnectErrorText({FtpOutcome::ConnectFailed, false, "Access denied:\r\n 530"}),
              "Access denied: 530.     ");
    EXPECT_EQ(ftpConnectErrorText({FtpOutcome::FolderFailed, true, "x"}), std::nullopt);
}

TEST_F(FtpUploadTest, LegacyPasswordMovesToTheStoreAndLeavesTheFile) {
    dir.write("ftp.ini", "Server:ftp.example\nUser:ann\nPassword:old pw\nFolder:in\nJunk:1\n");
    // The store refuses first, so the password must still load from the file, and the file must
    // stay as it was.
    secrets.answers = false;
    EXPECT_EQ(loadFtpFields(folders, secrets).password, "old pw");
    // No store answered: the file stays as it was rather than lose the password.
    EXPECT_EQ(ftpIni(), "Server:ftp.example\nUser:ann\nPassword:old pw\nFolder:in\nJunk:1\n");

    secrets.answers = true;
    const FtpFields loaded = loadFtpFields(folders, secrets);
    EXPECT_EQ(loaded.server, "ftp.example");
    EXPECT_EQ(loaded.user, "ann");
    EXPECT_EQ(loaded.password, "old pw");
    EXPECT_EQ(loaded.folder, "in");
    EXPECT_EQ(secrets.kept.at("ftp.example|ann"), "old pw");
    // Once the store took the password, the file is rewritten with an empty password line, and the
    // unknown Junk line is not written back.
    EXPECT_EQ(ftpIni(), "Server:ftp.example\nUser:ann\nPassword:\nFolder:in\n");
    // From now on the store gives it.
    EXPECT_EQ(loadFtpFields(folders, secrets).password, "old pw");
}

// With no server or no user there is no "server|user" key to store under, so the password stays in
// the file and keeps loading from there.
TEST_F(FtpUploadTest, LegacyPasswordStaysInAFileWithoutServerOrUser) {
    for (const std::string file : {"User:ann\nPassword:old pw\n", "Server:ftp.example\nPassword:old pw\n"}) {
        dir.write("ftp.ini", file);
        EXPECT_EQ(loadFtpFields(folders, secrets).password, "old pw");
        EXPECT_EQ(ftpIni(), file);
        EXPECT_TRUE(secrets.kept.empty());
        EXPECT_EQ(loadFtpFields(folders, secrets).password, "old pw");
    }
}

// A missing ftp.ini is not an error: every field simply comes back empty.
TEST_F(FtpUploadTest, NoFileGivesEmptyFields) {
    const FtpFields loaded = loadFtpFields(folders, secrets);
    EXPECT_TRUE(loaded.server.empty() && loaded.user.empty() && loaded.password.empty() && loaded.folder.empty());
}

}  // namespace
}  // namespace arkelon
