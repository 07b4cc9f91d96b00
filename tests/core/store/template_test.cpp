/*
 * Verifies the built-in vault template. Its bytes carry the expected SQLite header fields and
 * match the starter file named by VAULT_TEMPLATE_DDB. A vault written from it holds exactly the
 * three pinned table definitions and no explicit index.
 */
#include "core/store/vault_template.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

// Reads width bytes from offset at as a big-endian number, the byte order of the SQLite header; up
// to 4 bytes fit in unsigned. Example: bytes 0x04, 0x00 give 1024.
unsigned headerWord(std::span<const unsigned char> bytes, size_t at, size_t width) {
    unsigned value = 0;
    for (size_t i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
    return value;
}

TEST(VaultTemplate, HeaderMatchesTheVaultFileFormat) {
    const auto bytes = vaultTemplate();
    // 9 pages of 1024 bytes make 9216.
    ASSERT_EQ(bytes.size(), 9216u);
    // The 16-byte magic includes its terminating NUL, hence the explicit length on both sides.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(headerWord(bytes, 16, 2), 1024u);  // page size
    EXPECT_EQ(headerWord(bytes, 28, 4), 9u);     // pages
    EXPECT_EQ(headerWord(bytes, 44, 4), 1u);     // schema format
    EXPECT_EQ(headerWord(bytes, 52, 4), 0u);     // no auto-vacuum
    EXPECT_EQ(headerWord(bytes, 56, 4), 1u);     // UTF-8
    EXPECT_EQ(headerWord(bytes, 60, 4), 0u);     // user version
}

TEST(VaultTemplate, StarterVaultIsTheSameBytes) {
    std::ifstream in(VAULT_TEMPLATE_DDB, std::ios::binary);
    // Reads the whole file through stream iterators; ios::binary keeps every byte as it is.
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto bytes = vaultTemplate();
    EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(VaultTemplate, SchemaTextIsPinned) {
    test::TempDir dir;
    const std::string path = dir.file("new.ddb");
    test::writeEmptyVault(path);
    const auto sql = [&](const std::string& table) {
        return test::queryText(path, "select sql from sqlite_master where type='table' and name='" + table + "'");
    };
    EXPECT_EQ(test::queryText(path, "select group_concat(name, ',') from sqlite_master where type='table'"),
              "categories,log,vault");
    EXPECT_EQ(sql("categories"),
              "CREATE TABLE [categories] (\r\n[category] NVARCHAR(120) UNIQUE NOT NULL PRIMARY KEY\r\n)");
    EXPECT_EQ(sql("log"),
              "CREATE TABLE [log] (\r\n"
              "[computer] NVARCHAR(100) DEFAULT 'UNKNOWN' NULL,\r\n"
              "[date] TIMESTAMP DEFAULT CURRENT_TIMESTAMP UNIQUE NOT NULL PRIMARY KEY,\r\n"
              "[vault] TEXT DEFAULT 'NONE' NOT NULL,\r\n"
              "[action] TEXT DEFAULT 'NONE' NOT NULL,\r\n"
              "[user] NVARCHAR(100) DEFAULT 'UNKNOWN' NULL\r\n)");
    EXPECT_EQ(sql("vault"),
              "CREATE TABLE [vault] (\r\n"
              "[name] TEXT NOT NULL,\r\n"
              "[type] VARCHAR(5) NULL,\r\n"
              "[size] INTEGER DEFAULT '0' NOT NULL,\r\n"
              "[keyword] TEXT NULL,\r\n"
              "[content] BLOB NOT NULL,\r\n"
              "[date] TIMESTAMP DEFAULT CURRENT_TIMESTAMP NULL,\r\n"
              "[revision] INTEGER DEFAULT '0' NOT NULL,\r\n"
              "[category] TEXT DEFAULT 'NONE' NULL,\r\n"
              "[checksum] NVARCHAR(100) DEFAULT '0' NOT NULL,\r\n"
              "[scanned] VARCHAR(3) DEFAULT 'NO' NOT NULL,\r\n"
              "[label] TEXT DEFAULT 'NONE' NULL,\r\n"
              "[regsize] INTEGER DEFAULT '0' NOT NULL,\r\n"
              "[shortname] TEXT NOT NULL,\r\n"
              "PRIMARY KEY ([name], [revision])\r\n)");
    // Only indexes with SQL text are counted; the automatic ones for primary keys and UNIQUE
    // columns have none.
    EXPECT_EQ(test::queryText(path, "select count(*) from sqlite_master where type='index' and sql is not null"), "0");
    EXPECT_EQ(test::queryText(path, "pragma integrity_check"), "ok");
}

}  // namespace
}  // namespace arkelon
