// Importing from vaults, zip and rar archives into a real vault file: what is written, what is
// logged, and that hostile sources change nothing outside Temp and never reach the vault.
#include "core/ops/import_run.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "core/common/vault_date.h"
#include "core/crypto/vault_encryption.h"
#include "core/pack/checksum.h"
#include "core/ports/progress.h"
#include "core/store/connection.h"
#include "core/store/item_copy.h"
#include "core/store/open_vault.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

// ARKELON_ARCHIVE_FIXTURES is a macro, so the fixture folder is fixed when the test is built.
std::string fixture(const std::string& name) { return std::string(ARKELON_ARCHIVE_FIXTURES) + "/" + name; }

// Reads in binary mode; a path that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file and folder below `top` with its content (folders and links by kind).
std::map<std::string, std::string> snapshot(const std::string& top) {
    std::map<std::string, std::string> found;
    // The symlink check comes first because is_directory follows links, so a link to a folder
    // would otherwise be recorded as a folder. The iterator does not descend into linked folders.
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::string path = entry.path().string();
        found[path] = entry.is_symlink() ? "link" : entry.is_directory() ? "folder" : slurp(path);
    }
    return found;
}

// Gives the first column of every result row as text, with NULL as "". It opens the file directly,
// apart from any Connection the test holds.
std::vector<std::string> column(const std::string& vault, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(vault.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> values;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return values;
}

// Sets up top/prog/Temp/ and an empty vault prog/v.ddb, then opens a connection to it. The string
// members are built from `top`, so `top` must stay declared before them.
struct ImportWorld {
    ImportWorld() {
        fs::create_directories(temp);
        test::writeEmptyVault(vault);
        open();
    }
    // A void helper, because ASSERT_TRUE returns from the function it is in.
    void open() { ASSERT_TRUE(connection.open(vault)); }

    // Lists the archive, turns every entry into an import row and imports all of their keys into
    // the vault, with Temp as the folder the entries are extracted to.
    ImportResult importAll(ImportSourceKind kind, const std::string& archive) {
        std::vector<std::string> keys;
        for (const ImportListRow& row :
             archiveImportRows(kind, listArchive(kind == ImportSourceKind::Zip ? ArchiveKind::Zip : ArchiveKind::Rar,
                                                 archive)))
            keys.push_back(row.key);
        return importArchiveEntries({kind, archive, vault, temp, {}, 2}, keys, {});
    }

    test::TempDir top;
    std::string program = top.path() + "prog/";
    std::string temp = program + "Temp/";
    std::string vault = program + "v.ddb";
    Connection connection;
};

TEST(ImportArchive, HostileArchivesChangeNothingOutsideTempAndNeverStoreOutsideFiles) {
    ImportWorld world;
    world.top.write("outside.txt", "not in any archive\n");
    const auto before = snapshot(world.top.path());
    // No stored checksum may equal this file's, which shows that no entry, link or path brought in
    // a file from outside the archive.
    const std::string passwd = checksumText(fileChecksum("/etc/passwd"));
    for (const std::string name : {"rar4.rar", "rar5.rar", "rar4_enc.rar", "rar4_encflag.rar", "rar5_enc.rar",
                                   "rar4_hdrenc.rar", "rar5_hdrenc.rar", "rar4_badcrc.rar", "rar5_badcrc.rar",
                                   "rar4_hostile.rar", "rar5_hostile.rar", "tricky.zip"}) {
        const ImportSourceKind kind = importSourceKind(name);
        world.importAll(kind, fixture(name));
    }
    auto after = snapshot(world.top.path());
    // rfind(x, 0) == 0 is a prefix test. It drops everything under Temp and every path starting
    // with the vault's name, so files beside the vault named after it are left out as well.
    for (auto it = after.begin(); it != after.end();)
        it = it->first.rfind(world.temp, 0) == 0 || it->first.rfind(world.vault, 0) == 0 ? after.erase(it) : ++it;
    auto expected = before;
    // The vault already existed before the imports, but its content changed, so it is left out of
    // the comparison.
    expected.erase(world.vault);
    EXPECT_EQ(after, expected);
    // Every stored name lies under Temp, so no entry name took a file elsewhere.
    for (const std::string& name : column(world.vault, "select name from vault"))
        EXPECT_EQ(name.rfind(world.temp, 0), 0u) << name;
    for (const std::string& checksum : column(world.vault, "select checksum from vault"))
        EXPECT_NE(checksum, passwd);
    // Only what the archives hold in the clear came in: ok.txt, the plain entries and twins.
    const std::vector<std::string> contents = column(world.vault, "select count() from vault where name like '%evil%'");
    EXPECT_EQ(contents, std::vector<std::string>{"0"});
    // The folders made in Temp are gone.
    EXPECT_FALSE(fs::exists(world.temp + "docs"));
}

// A fresh world for each archive. The imported count must match the vault's row count, so a
// refused entry leaves no row behind.
TEST(ImportArchive, LogsEachRefusalWithItsText) {
    struct Case {
        std::string archive;
        std::vector<std::string> log;
    };
    // The two shared endings of the refusal messages; the archive's own entry name goes in front
    // of each.
    const std::string outside = ". Its name would place it outside the folder it is extracted to.     ";
    const std::string link = ". It is a link or a special file, not a regular file.     ";
    const Case cases[] = {
        {"rar5_enc.rar", {"Unable to extract: hello.txt. Encrypted entries can not be imported.     "}},
        {"rar4_enc.rar", {"Unable to extract: hello.txt. Encrypted entries can not be imported.     "}},
        {"rar4_badcrc.rar", {"Unable to extract: hello.txt. CRC error.     "}},
        {"rar5_badcrc.rar", {"Unable to extract: hello.txt. CRC error.     "}},
        {"rar5_hostile.rar",
         {"Unable to extract: ../../evil.txt" + outside, "Unable to extract: /abs/evil.txt" + outside,
          "Unable to extract: link" + link, "Unable to extract: dots/.." + outside}},
        {"rar4_hostile.rar",
         {"Unable to extract: ../../evil.txt" + outside, "Unable to extract: /abs/evil.txt" + outside,
          "Unable to extract: C:/drive.txt" + outside, "Unable to extract: link" + link,
          "Unable to extract: dots/.." + outside}},
        // Two entries of one file name, each named as the archive stores it.
        {"tricky.zip", {"Unable to extract: ../../evil.txt" + outside, "Unable to extract: /abs/evil.txt" + outside}},
    };
    for (const Case& c : cases) {
        ImportWorld world;
        const ImportResult result = world.importAll(importSourceKind(c.archive), fixture(c.archive));
        EXPECT_EQ(result.log, c.log) << c.archive;
        EXPECT_EQ(std::to_string(result.imported.size()), test::queryText(world.vault, "select count() from vault"))
            << c.archive;
    }
}

// After one clean import, a second import of the same archive must store nothing new.
TEST(ImportArchive, StoresFilesUnderTempWithTheEntryTimeAndNoneForTheTexts) {
    ImportWorld world;
    const ImportResult result = world.importAll(ImportSourceKind::Rar, fixture("rar5.rar"));
    ASSERT_TRUE(result.log.empty());
    ASSERT_EQ(result.imported.size(), 2u);
    EXPECT_EQ(result.imported[0].name, world.temp + "docs/readme.txt");
    EXPECT_EQ(result.imported[1].name, world.temp + "hello.txt");
    // The date the test expects is the entry's stored time converted by vaultDateText.
    const std::string date = vaultDateText(static_cast<std::time_t>(1614834368));
    EXPECT_EQ(result.imported[1].date, date);
    // The keyword, category and label texts come in as "none", and the first import of a name is
    // revision 1.
    EXPECT_EQ(test::queryText(world.vault, "select date || '|' || keyword || '|' || category || '|' || label || '|' || "
                                           "revision from vault where name like '%hello.txt'"),
              date + "|none|none|none|1");
    // The same archive again: nothing new, and the log says so.
    const ImportResult again = world.importAll(ImportSourceKind::Rar, fixture("rar5.rar"));
    EXPECT_EQ(again.log, (std::vector<std::string>{"Revision #1 of docs/readme.txt is exactly the same.     ",
                                                   "Revision #1 of hello.txt is exactly the same.     "}));
}

// Two entries in different folders with one file name are both stored as Temp/x.txt, and the
// second becomes revision 2.
TEST(ImportArchive, ZipEntriesOfOneFileNameBecomeRevisionsOfOneItem) {
    ImportWorld world;
    const std::string archive = world.top.file("same.zip");
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const std::string one = "first\n", two = "second\n";
    // With the last argument 0, libzip does not free these buffers, and it reads them only at
    // zip_close, so the strings must outlive that call.
    zip_file_add(zip, "a/x.txt", zip_source_buffer(zip, one.data(), one.size(), 0), 0);
    zip_file_add(zip, "b/x.txt", zip_source_buffer(zip, two.data(), two.size(), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    const ImportResult result = world.importAll(ImportSourceKind::Zip, archive);
    EXPECT_TRUE(result.log.empty());
    ASSERT_EQ(result.imported.size(), 2u);
    EXPECT_EQ(result.imported[1].revision, 2);
    EXPECT_EQ(column(world.vault, "select name || '|' || revision from vault order by revision"),
              (std::vector<std::string>{world.temp + "x.txt|1", world.temp + "x.txt|2"}));
}

// The rows' content as the files themselves, with their true checksums (other content gets one
// of its own), so that they read back sound.
constexpr const char* kSoundContent =
    "type = 'txt', checksum = case cast(content as text) when 'AAA' then '1721774503' when 'AAB' then "
    "'4289290269' when 'BBB' then '3603074439' when 'GOOD' then '1511105318' else 'other' end";

// A source vault with a.txt at revisions 1 and 2 and b.txt at revision 4. The update gives each
// row the checksum of its content, marks it scanned and sets the date to "2020-0" followed by its
// revision.
struct VaultSource {
    VaultSource() {
        test::writeEmptyVault(source);
        test::insertItems(source, {{"/docs/a.txt", 1, "AAA", 3, "Work", "about a", "red"},
                                   {"/docs/a.txt", 2, "AAB", 3, "Work", "a again", "blue"},
                                   {"/docs/b.txt", 4, "BBB", 3, "Home", "b", "none"}});
        sqlite3* db = nullptr;
        sqlite3_open(source.c_str(), &db);
        sqlite3_exec(db, ("update vault set " + std::string(kSoundContent) + ", scanned = 'yes', date = '2020-0' || revision").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    test::TempDir dir;
    std::string source = dir.file("source.ddb");
};

TEST(ImportVault, CopiesRowsVerbatimWithCategoryNoneAndLogsSameAndClashes) {
    ImportWorld world;
    VaultSource from;
    // The current vault holds b's content already, and another a.txt revision 2.
    test::insertItems(world.vault, {{"/docs/b.txt", 9, "BBB"}, {"/docs/a.txt", 2, "ZZZ"}});
    sqlite3* db = nullptr;
    sqlite3_open(world.vault.c_str(), &db);
    sqlite3_exec(db, ("update vault set " + std::string(kSoundContent)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Connection source;
    ASSERT_TRUE(openVaultForReading(source, from.source));
    // The caller gives the order: by name, then newest revision first, so a.txt revision 2 leads.
    const std::vector<ImportListRow> rows = vaultImportRows(source.get(), "name, revision DESC");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, "/docs/a.txt|2");
    EXPECT_EQ(rows[0].fileName, "a.txt");
    EXPECT_EQ(rows[0].description, "a again");
    std::vector<std::string> keys;
    for (const ImportListRow& row : rows) keys.push_back(row.key);
    size_t ticks = 0;
    // The progress callback runs once for each row, three times in all, and returning true lets
    // the import go on.
    const ImportResult result = importVaultRows(source.get(), world.connection.get(), keys, [&](size_t, const std::string&) {
        ++ticks;
        return true;
    });
    EXPECT_EQ(ticks, 3u);
    EXPECT_EQ(result.log, (std::vector<std::string>{"Unable to import a.txt.     ",
                                                    "Revision #9 of b.txt is exactly the same. File will not be "
                                                    "imported."}));
    ASSERT_EQ(result.imported.size(), 1u);
    EXPECT_EQ(result.imported[0].label, "red");
    const std::string columns =
        "name || type || size || keyword || hex(content) || date || revision || checksum || scanned || label || regsize";
    // The copied row matches the source in every listed column, content bytes included.
    EXPECT_EQ(test::queryText(world.vault, "select " + columns + " from vault where name='/docs/a.txt' and revision=1"),
              test::queryText(from.source, "select " + columns + " from vault where name='/docs/a.txt' and revision=1"));
    // Category is replaced by "none", and the short name is taken from the last part of the name.
    EXPECT_EQ(test::queryText(world.vault, "select category || '|' || shortname from vault where revision=1"),
              "none|a.txt");
}

// Content that no longer reads back as it was stored is not spread: the sound rows come in, each
// damaged one is told with what is wrong with it.
TEST(ImportVault, DamagedRowsAreLeftOutWithTheirReason) {
    // flipped.txt carries good.txt's checksum over other content. broken.doc is not set to type
    // txt, so its content is expected to unpack. short.txt records 10 where its content is four
    // bytes. Its checksum is wrong too, yet the length is the reason logged. The log follows the
    // order of the keys.
    ImportWorld world;
    test::TempDir dir;
    const std::string source = dir.file("damaged.ddb");
    test::writeEmptyVault(source);
    test::insertItems(source, {{"/d/good.txt", 1, "GOOD", 4},
                               {"/d/flipped.txt", 1, "GOOX", 4},
                               {"/d/broken.doc", 1, "not a zip", 9},
                               {"/d/short.txt", 1, "GOOD", 10}});
    sqlite3* db = nullptr;
    sqlite3_open(source.c_str(), &db);
    sqlite3_exec(db,
                 "update vault set type = 'txt', checksum = '1511105318' where name != '/d/broken.doc';"
                 "update vault set checksum = '0' where name = '/d/short.txt'",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Connection from;
    ASSERT_TRUE(openVaultForReading(from, source));
    const ImportResult result = importVaultRows(
        from.get(), world.connection.get(), {"/d/good.txt|1", "/d/flipped.txt|1", "/d/broken.doc|1", "/d/short.txt|1"}, {});
    EXPECT_EQ(result.log, (std::vector<std::string>{
                              "Unable to import flipped.txt. Its content does not match its checksum.     ",
                              "Unable to import broken.doc. Its content is damaged and does not unpack.     ",
                              "Unable to import short.txt. Its content is not as long as its file was.     "}));
    ASSERT_EQ(result.imported.size(), 1u);
    EXPECT_EQ(result.imported[0].name, "/d/good.txt");
    EXPECT_EQ(column(world.vault, "select name from vault"), std::vector<std::string>{"/d/good.txt"});
}

// A request to stop after the first row is asked; No goes on, Yes leaves the rest out and the
// log names every row, imported or cancelled.
TEST(ImportVault, AStopAskedBetweenRowsGoesOnOrNamesEveryRow) {
    // The progress callback asks to stop after the first row, and the second callback is asked
    // once whether to stop. False goes on and imports all three rows. True keeps only a.txt
    // revision 2; the rest are logged as cancelled first, with the imported row named last.
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "gone on");
        ImportWorld world;
        VaultSource from;
        Connection source;
        ASSERT_TRUE(openVaultForReading(source, from.source));
        int asked = 0;
        const ImportResult result = importVaultRows(
            source.get(), world.connection.get(), {"/docs/a.txt|2", "/docs/a.txt|1", "/docs/b.txt|4"},
            [](size_t done, const std::string&) { return done != 1; },
            [&] {
                ++asked;
                return stopped;
            });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(result.cancelled, stopped);
        if (!stopped) {
            EXPECT_EQ(result.imported.size(), 3u);
            EXPECT_TRUE(result.log.empty());
            continue;
        }
        EXPECT_EQ(column(world.vault, "select name || '|' || revision from vault"),
                  std::vector<std::string>{"/docs/a.txt|2"});
        EXPECT_EQ(result.log, (std::vector<std::string>{"Unable to import a.txt. Cancelled.",
                                                        "Unable to import b.txt. Cancelled.", "Imported: a.txt."}));
    }
}

// An old-schema vault left with read-only permissions must still open for reading, and its bytes
// must be the same afterwards.
TEST(ImportVault, SourceIsOnlyReadEvenWhenOldReadOnlyOrSecure) {
    test::TempDir dir;
    const std::string old = dir.file("old.ddb");
    test::writeOldSchemaVault(old);
    test::insertItems(old, {{"/x/old.txt", 1, "OLD"}}, false);
    fs::permissions(old, fs::perms::owner_read | fs::perms::group_read);
    const std::string oldBytes = slurp(old);
    {
        Connection source;
        ASSERT_TRUE(openVaultForReading(source, old));
        EXPECT_EQ(vaultImportRows(source.get(), "name, revision DESC").size(), 1u);
    }
    EXPECT_EQ(slurp(old), oldBytes);

    VaultSource from;
    NullProgress progress;
    // Encryption writes the secure vault under the source name plus "s", and it is opened with its
    // key as a source.
    ASSERT_TRUE(encryptVaultFile(from.source, "key one", progress));
    const std::string secure = from.source + "s";
    const std::string secureBytes = slurp(secure);
    Connection source;
    EXPECT_FALSE(openSourceVault(source, secure, "wrong key"));
    ASSERT_TRUE(openSourceVault(source, secure, "key one"));
    ImportWorld world;
    const ImportResult result = importVaultRows(source.get(), world.connection.get(), {"/docs/b.txt|4"}, {});
    closeSourceVault(source, secure);
    EXPECT_EQ(result.imported.size(), 1u);
    EXPECT_EQ(slurp(secure), secureBytes);
    // One entry: after closing, the folder holds just the secure file, with nothing that opening
    // or closing made left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(from.dir.path()), fs::directory_iterator()), 1);
    // The single imported row is b.txt, whose content "BBB" reads as 424242 in hex.
    EXPECT_EQ(test::queryText(world.vault, "select hex(content) from vault"), "424242");
}

// A path through ".." and "." and a symlink both name the same vault file. The source kind comes
// from the extension in any letter case, and .ddbs counts as a vault.
TEST(ImportVault, SameVaultIsKnownUnderAnyName) {
    ImportWorld world;
    fs::create_symlink(world.vault, world.top.file("link.ddb"));
    EXPECT_TRUE(isSameVaultFile(world.vault, world.top.path() + "prog/../prog/./v.ddb"));
    EXPECT_TRUE(isSameVaultFile(world.vault, world.top.file("link.ddb")));
    EXPECT_FALSE(isSameVaultFile(world.vault, world.top.file("other.ddb")));
    EXPECT_EQ(importSourceKind("/a/B.ZIP"), ImportSourceKind::Zip);
    EXPECT_EQ(importSourceKind("x.Rar"), ImportSourceKind::Rar);
    EXPECT_EQ(importSourceKind("x.ddbs"), ImportSourceKind::Vault);
}

}  // namespace
}  // namespace arkelon
