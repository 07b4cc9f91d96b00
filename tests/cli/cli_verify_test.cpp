// verify through the real tool: sound vaults pass unchanged, every kind of damage is named.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "cli_fixture.h"
#include "support/noise.h"

namespace arkelon {
namespace {

using test::CliRun;

// Runs SQL on the vault with SQLite's own API.
void changeRow(const std::string& vault, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(vault.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // A failing statement is reported with SQLite's error text; sqlite3_free accepts the null
    // pointer left when there is no error.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Flips one bit in the middle of the content of the item whose name ends in `name`.
void flipContentByte(const std::string& vault, const std::string& name) {
    // The name becomes a LIKE pattern with a leading %, so only the first matching row is read,
    // but the update rewrites every row whose name ends in it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(vault.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    const std::string select = "select content from vault where name like '%" + name + "'";
    ASSERT_EQ(sqlite3_prepare_v2(db, select.c_str(), -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(read, 0));
    std::string content(bytes, static_cast<size_t>(sqlite3_column_bytes(read, 0)));
    sqlite3_finalize(read);
    // XOR with 1 flips the lowest bit of the middle byte, e.g. byte 100000 of a 200000-byte
    // content.
    content[content.size() / 2] ^= 0x01;
    sqlite3_stmt* write = nullptr;
    const std::string update = "update vault set content=? where name like '%" + name + "'";
    ASSERT_EQ(sqlite3_prepare_v2(db, update.c_str(), -1, &write, nullptr), SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes before the local string is
    // gone.
    sqlite3_bind_blob(write, 1, content.data(), static_cast<int>(content.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);
}

class CliVerifyTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        std::string ledger;
        for (int i = 0; i < 4000; ++i) ledger += "entry " + std::to_string(i) + " of the ledger\n";
        dir.write("ledger.txt", ledger);
        dir.write("photo.jpg", test::noise(200000, 3));
        ASSERT_EQ(cli({"create", vault}).status, 0);
        ASSERT_EQ(cli({"add", vault, "ledger.txt", "photo.jpg"}).status, 0);
    }
};

TEST_F(CliVerifyTest, ASoundVaultPassesAndIsLeftByteForByteAsItWas) {
    // Even one made before the metadata index, which any other open would add.
    changeRow(vault, "drop index arkelon_item_columns");
    const std::string before = dir.read("v.ddb");
    const CliRun verify = cli({"verify", vault});
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    EXPECT_EQ(verify.out, "Checked 2 items: the vault is sound.\n");
    // Verify leaves the file byte-for-byte unchanged.
    EXPECT_EQ(dir.read("v.ddb"), before);
}

// A label for the trace, a change made through the fixture, and text expected in the tool's output
// or errors.
struct Damage {
    const char* what;
    std::function<void(test::CliFixture&)> cause;
    const char* expected;
};

TEST_F(CliVerifyTest, EveryKindOfDamageIsToldApartFromASoundVault) {
    // The sound bytes are written back before each case, so every damage is applied alone to a
    // clean vault.
    const std::string sound = dir.read("v.ddb");
    // Each case must be caught and told apart: failing unpacking, a checksum mismatch, a wrong
    // recorded length, a cut-off file and a page overwritten in the middle.
    const Damage damages[] = {
        {"a flipped byte in deflated content",
         [](test::CliFixture& f) { flipContentByte(f.vault, "ledger.txt"); },
         "ledger.txt (revision 1): its content is damaged and does not unpack."},
        {"a flipped byte in stored content",
         [](test::CliFixture& f) { flipContentByte(f.vault, "photo.jpg"); },
         "photo.jpg (revision 1): its content does not match its checksum."},
        {"a file length that does not match",
         [](test::CliFixture& f) { changeRow(f.vault, "update vault set regsize = regsize + 1 where name like '%photo.jpg'"); },
         "photo.jpg (revision 1): its content is not as long as its file was."},
        {"a truncated file",
         [](test::CliFixture& f) { std::filesystem::resize_file(f.vault, std::filesystem::file_size(f.vault) * 2 / 3); },
         "v.ddb is not a valid vault."},
        {"a broken page",
         [](test::CliFixture& f) {
             std::string bytes = f.dir.read("v.ddb");
             // A 4096-byte run from the middle is overwritten with 0x55; only the "Vault file: "
             // prefix of the message is expected.
             for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4096; ++i) bytes[i] = '\x55';
             f.dir.write("v.ddb", bytes);
         },
         "Vault file: "},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        dir.write("v.ddb", sound);
        damage.cause(*this);
        const CliRun verify = cli({"verify", vault});
        EXPECT_EQ(verify.status, 1);
        // Output and errors are searched together, since a message may go to either stream.
        EXPECT_NE((verify.out + verify.err).find(damage.expected), std::string::npos) << verify.out << verify.err;
    }
}

TEST_F(CliVerifyTest, ASecureVaultIsProvedThroughItsKeyAndADamagedOneIsNot) {
    dir.write("key", "Ky7rQw92zLp\n");
    // Encrypting writes a second file named like the vault with an s added, and verify must be
    // given the same key file.
    ASSERT_EQ(cli({"encrypt", vault, "--key-file", "key"}).status, 0);
    const std::string secure = vault + "s";
    const CliRun sound = cli({"verify", secure, "--key-file", "key"});
    EXPECT_EQ(sound.status, 0) << sound.out << sound.err;
    EXPECT_NE(sound.out.find("Checked 2 items: the vault is sound."), std::string::npos);

    // Most of the file is the stored picture: a byte flipped past the middle lands in it or
    // in a page that holds it.
    std::string bytes = dir.read("v.ddbs");
    // The byte at three quarters of the file has bit 0x10 flipped.
    bytes[bytes.size() * 3 / 4] ^= 0x10;
    dir.write("v.ddbs", bytes);
    const CliRun damaged = cli({"verify", secure, "--key-file", "key"});
    EXPECT_EQ(damaged.status, 1) << damaged.out << damaged.err;
    // Any message holding "damaged" passes.
    EXPECT_NE(damaged.out.find("damaged"), std::string::npos) << damaged.out;
}

}  // namespace
}  // namespace arkelon
