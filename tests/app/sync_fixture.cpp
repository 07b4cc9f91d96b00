/*
 * Builds a vault whose rows are inserted straight into the vault table from real files, so sync
 * tests can set any revision, category or scanned flag. The constructor writes the empty vault and
 * creates the prog, src, temp and edit folders. source writes a file under src, store packs it and
 * inserts it, and storeContent does both. openVault then loads the list from that vault file
 * through the shared services.
 */
#include "sync_fixture.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/common/vault_date.h"
#include "core/pack/packing.h"
#include "core/store/connection.h"
#include "core/store/item_key.h"
#include "core/store/statement.h"
#include "support/vault_fixture.h"

namespace arkelon::test {

SyncFixture::SyncFixture() {
    writeEmptyVault(vaultPath);
    std::filesystem::create_directories(dir.file("prog"));
    std::filesystem::create_directories(dir.file("src"));
    ensureFolder(folders.temp());
    ensureFolder(folders.edit());
}

std::string SyncFixture::source(const std::string& name, const std::string& content) const {
    dir.write("src/" + name, content);
    return dir.file("src/" + name);
}

void SyncFixture::store(const std::string& path, int64_t revision, const std::string& category,
                        const std::string& scanned) const {
    // Packs the file as the app does; a failed pack or stat ends this helper but not the calling
    // test, since gtest's fatal asserts return only from a void function.
    const auto packed = packFileSilently(path, {});
    ASSERT_TRUE(packed);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    Connection connection;
    ASSERT_TRUE(connection.open(vaultPath));
    // No column list is given, so the binds must follow the vault table's column order; the
    // eleventh column is fixed to 'none'. The size bound is the packed content's length, while
    // regsize carries the packer's own figure.
    Statement insert(connection.get(), "insert into vault VALUES (?,?,?,?,?,?,?,?,?,?,'none',?,?)");
    insert.bind(path)
        .bind(packed->type)
        .bind(static_cast<int64_t>(packed->content.size()))
        .bind("stored by hand")
        .bindBlob(packed->content)
        .bind(vaultDateText(info.st_mtime))
        .bind(revision)
        .bind(category)
        .bind(packed->checksum)
        .bind(scanned)
        .bind(packed->regsize)
        .bind(shortNameColumn(path));
    ASSERT_TRUE(insert.execute());
}

std::string SyncFixture::storeContent(const std::string& name, const std::string& content, int64_t revision,
                                      const std::string& category) const {
    const std::string path = source(name, content);
    store(path, revision, category);
    return path;
}

void SyncFixture::openVault() {
    state.vault.path = vaultPath;
    ASSERT_TRUE(state.list.loadVault(services));
}

// The query must yield one integer; std::stoll throws on text that does not start with one.
int64_t SyncFixture::count(const std::string& sql) const { return std::stoll(queryText(vaultPath, sql)); }

}  // namespace arkelon::test
