// Zip and rar archives as import sources, on the fixture archives and on zips made here with
// libzip: what is listed, what is written, and that nothing hostile gets out of the folder.
#include "core/pack/archive_entries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/pack/rar_layout.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

// The fixture folder comes from the ARKELON_ARCHIVE_FIXTURES macro, with the archive name appended
// after a slash.
std::string fixture(const std::string& name) { return std::string(ARKELON_ARCHIVE_FIXTURES) + "/" + name; }

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // If the file cannot be opened, the stream fails and this yields an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> names(const ArchiveListing& listing) {
    std::vector<std::string> found;
    for (const ListedEntry& entry : listing.entries) found.push_back(entry.name);
    return found;
}

// `link` marks the entry as a Unix symbolic link whose data is the link target. `encrypted` adds
// AES-256 with a fixed password.
struct ZipEntry {
    std::string name;
    std::string data;
    bool link = false;
    bool encrypted = false;
};

// A zip of stored entries made with libzip.
void writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    // ZIP_TRUNCATE overwrites any zip already at the path.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // An ASSERT in a void helper returns from the helper only. The calling test goes on and fails
    // later on the missing or partial zip.
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        // With freep 0, libzip neither copies nor frees the buffer and reads it at zip_close, so
        // `entries` must outlive that call, as it does here.
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        const auto at = static_cast<zip_uint64_t>(index);
        // Stored, not deflated, so the plain data appears in the file and damage() can find it.
        zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        // A fixed modification time keeps the written archive independent of the clock.
        zip_file_set_mtime(archive, at, 1600000000, 0);
        if (entry.link)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        if (entry.encrypted) {
            ASSERT_EQ(zip_file_set_encryption(archive, at, ZIP_EM_AES_256, "secret"), 0);
        }
    }
    // The archive is written only here. A nonzero result means the zip on disk cannot be relied
    // on.
    ASSERT_EQ(zip_close(archive), 0);
}

// Flips the first byte of `data` where it is stored in the file.
void damage(const std::string& path, const std::string& data) {
    std::string bytes = slurp(path);
    // Only the first occurrence is changed, so the marker text should occur once in the file.
    const size_t at = bytes.find(data);
    ASSERT_NE(at, std::string::npos);
    // XOR with 0x20 flips one bit. For example, 't' (0x74) becomes 'T' (0x54). The size stays the
    // same, so the zip still opens and only the CRC check can catch the change.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the caller reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The second argument selects the rar form, which keeps folders and turns backslashes and doubled
// slashes into single slashes. The zip form keeps only the last name. An empty expected path means
// refused: any "." or ".." part, a leading slash or backslash, a drive prefix, a trailing
// separator, or an empty name.
TEST(EntryTargetPath, RefusesEveryNameThatCouldLeaveTheFolder) {
    struct Case {
        std::string name;
        std::string rar;
        std::string zip;
    };
    const Case cases[] = {
        {"hello.txt", "hello.txt", "hello.txt"},
        {"docs/readme.txt", "docs/readme.txt", "readme.txt"},
        {"docs\\readme.txt", "docs/readme.txt", "readme.txt"},
        {"a//b.txt", "a/b.txt", "b.txt"},
        {"../../evil.txt", "", ""},
        {"a/../b.txt", "", ""},
        {"./x", "", ""},
        {"/abs/evil.txt", "", ""},
        {"\\abs\\evil.txt", "", ""},
        {"C:/drive.txt", "", ""},
        {"C:drive.txt", "", ""},
        {"dots/..", "", ""},
        {"a/..", "", ""},
        {"dir/", "", ""},
        {"..", "", ""},
        {".", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryTargetPath(c.name, true), c.rar) << c.name;
        EXPECT_EQ(entryTargetPath(c.name, false), c.zip) << c.name;
    }
}

TEST(RarLayout, TellsEncryptionStorageAndLinksOfBothFormats) {
    for (const std::string format : {"rar4", "rar5"}) {
        const RarLayout plain = readRarLayout(fixture(format + ".rar"));
        ASSERT_TRUE(plain.readable) << format;
        ASSERT_EQ(plain.files.size(), 3u) << format;
        EXPECT_TRUE(plain.files[0].folder);
        // Files come in archive order: the first is a folder, and the third is stored with a CRC
        // and no encryption.
        EXPECT_TRUE(plain.files[2].stored && plain.files[2].hasCrc && !plain.files[2].encrypted);
        EXPECT_TRUE(readRarLayout(fixture(format + "_enc.rar")).files.at(2).encrypted) << format;
        EXPECT_TRUE(readRarLayout(fixture(format + "_hdrenc.rar")).headersEncrypted) << format;
        bool link = false;
        // The hostile fixture only needs some entry to be a link, wherever it sits.
        for (const RarFileHeader& file : readRarLayout(fixture(format + "_hostile.rar")).files) link |= file.link;
        EXPECT_TRUE(link) << format;
    }
    // A zip is not a rar, so the rar layout reader reports it unreadable.
    EXPECT_FALSE(readRarLayout(fixture("tricky.zip")).readable);
}

TEST(ArchiveListing, ListsFilesWithNamesAsStoredAndHidesFolders) {
    for (const std::string format : {"rar4", "rar5"}) {
        const ArchiveListing listing = listArchive(ArchiveKind::Rar, fixture(format + ".rar"));
        // Folders are left out, and names keep their stored order and separators.
        EXPECT_EQ(names(listing), (std::vector<std::string>{"docs/readme.txt", "hello.txt"})) << format;
        ASSERT_EQ(listing.entries.size(), 2u);
        EXPECT_EQ(listing.entries[1].modified, 1614834368) << format;  // 2021-03-04 05:06:08 UTC
    }
    const ArchiveListing zip = listArchive(ArchiveKind::Zip, fixture("tricky.zip"));
    // Listing returns names exactly as stored, even ones entryTargetPath refuses. Refusal happens
    // only at extraction.
    EXPECT_EQ(names(zip), (std::vector<std::string>{"folder/file.txt", "Folder/File.txt", "../../evil.txt",
                                                     "/abs/evil.txt", "dir\\win.txt", "Ärger/ünïcode.txt"}));
    // `index` counts every entry in the zip, hidden ones included, so it can run ahead of the
    // listing position: entries[1] sits at index 2.
    EXPECT_EQ(zip.entries[1].index, 2u);
}

TEST(ArchiveListing, SaysWhyARarDoesNotOpen) {
    test::TempDir dir;
    dir.write("text.rar", "just some text, no archive\n");
    dir.write("empty.rar", "");
    // openCode tells a file that is not a rar apart from one that cannot be opened at all.
    EXPECT_EQ(listArchive(ArchiveKind::Rar, dir.file("text.rar")).openCode, RarOpenCode::NotRar);
    EXPECT_EQ(listArchive(ArchiveKind::Rar, dir.file("missing.rar")).openCode, RarOpenCode::CannotOpen);
    // For both rar formats, archives with encrypted headers are reported as password protected.
    EXPECT_TRUE(listArchive(ArchiveKind::Rar, fixture("rar5_hdrenc.rar")).passwordProtected);
    EXPECT_TRUE(listArchive(ArchiveKind::Rar, fixture("rar4_hdrenc.rar")).passwordProtected);
    // Listing a file that is not a zip as a zip gives no entries.
    EXPECT_TRUE(listArchive(ArchiveKind::Zip, dir.file("text.rar")).entries.empty());
}

TEST(ArchiveExtract, WritesRarEntriesBelowTheFolderWithTheirTime) {
    for (const std::string format : {"rar4", "rar5"}) {
        test::TempDir temp;
        std::vector<std::string> made;
        const ExtractedEntry nested =
            extractArchiveEntry(ArchiveKind::Rar, fixture(format + ".rar"), "docs/readme.txt", temp.path(), made);
        ASSERT_EQ(nested.code, ExtractCode::Done) << format;
        // Rar extraction keeps the folder part of the name, so the nested entry lands under docs/.
        EXPECT_EQ(nested.path, temp.path() + "docs/readme.txt");
        EXPECT_EQ(slurp(nested.path), "Read me, I am stored.\n");
        // The created folder is reported in `made` with its trailing slash, one element for one
        // new folder.
        EXPECT_EQ(made, std::vector<std::string>{temp.path() + "docs/"});
        struct stat info {};
        ASSERT_EQ(::stat(nested.path.c_str(), &info), 0);
        // The file's modification time is set from the archive entry, the same value the listing
        // reports.
        EXPECT_EQ(info.st_mtime, 1614834368) << format;
        // Names match case-sensitively, so a case variant of hello.txt is not found.
        EXPECT_EQ(extractArchiveEntry(ArchiveKind::Rar, fixture(format + ".rar"), "HELLO.txt", temp.path(), made).code,
                  ExtractCode::NotFound);
    }
}

// Each case runs in a fresh folder that must stay empty: nothing, not even a partial file, is left
// when decryption is refused or the CRC check fails.
TEST(ArchiveExtract, EncryptedAndDamagedEntriesAreNeverWritten) {
    test::TempDir dir;
    writeZip(dir.file("enc.zip"), {{"plain.txt", "plain\n"}, {"secret.txt", "secret data\n", false, true}});
    writeZip(dir.file("bad.zip"), {{"bad.txt", "this data will be damaged\n"}});
    // The flipped byte lies inside stored data, so only the CRC comparison during extraction
    // notices it.
    damage(dir.file("bad.zip"), "this data");
    struct Case {
        ArchiveKind kind;
        std::string archive;
        std::string entry;
        ExtractCode code;
    };
    const Case cases[] = {
        {ArchiveKind::Rar, fixture("rar4_enc.rar"), "hello.txt", ExtractCode::Encrypted},
        {ArchiveKind::Rar, fixture("rar4_encflag.rar"), "hello.txt", ExtractCode::Encrypted},
        {ArchiveKind::Rar, fixture("rar5_enc.rar"), "hello.txt", ExtractCode::Encrypted},
        {ArchiveKind::Rar, fixture("rar4_badcrc.rar"), "hello.txt", ExtractCode::Crc},
        {ArchiveKind::Rar, fixture("rar5_badcrc.rar"), "hello.txt", ExtractCode::Crc},
        {ArchiveKind::Zip, dir.file("enc.zip"), "secret.txt", ExtractCode::Encrypted},
        {ArchiveKind::Zip, dir.file("bad.zip"), "bad.txt", ExtractCode::Crc},
    };
    for (const Case& c : cases) {
        test::TempDir temp;
        std::vector<std::string> made;
        EXPECT_EQ(extractArchiveEntry(c.kind, c.archive, c.entry, temp.path(), made).code, c.code) << c.archive;
        EXPECT_TRUE(fs::is_empty(temp.path())) << c.archive;
    }
    // The entries beside them are still fine.
    test::TempDir temp;
    std::vector<std::string> made;
    // Encryption or damage in one entry does not stop extraction of the others in the same
    // archive.
    EXPECT_EQ(extractArchiveEntry(ArchiveKind::Rar, fixture("rar5_enc.rar"), "docs/readme.txt", temp.path(), made).code,
              ExtractCode::Done);
    EXPECT_EQ(extractArchiveEntry(ArchiveKind::Zip, dir.file("enc.zip"), "plain.txt", temp.path(), made).code,
              ExtractCode::Done);
}

// Every case gets a fresh parent folder with Temp inside, so anything written outside Temp would
// also be counted.
TEST(ArchiveExtract, HostileNamesAndLinksStayOutside) {
    test::TempDir dir;
    // The link entry's data is a target path outside the folder.
    writeZip(dir.file("link.zip"), {{"link", "/etc/passwd", true}, {"ok.txt", "fine\n"}});
    struct Case {
        ArchiveKind kind;
        std::string archive;
        std::string entry;
        ExtractCode code;
    };
    const Case cases[] = {
        {ArchiveKind::Rar, fixture("rar4_hostile.rar"), "../../evil.txt", ExtractCode::RefusedName},
        {ArchiveKind::Rar, fixture("rar4_hostile.rar"), "/abs/evil.txt", ExtractCode::RefusedName},
        {ArchiveKind::Rar, fixture("rar4_hostile.rar"), "C:/drive.txt", ExtractCode::RefusedName},
        {ArchiveKind::Rar, fixture("rar4_hostile.rar"), "dots/..", ExtractCode::RefusedName},
        {ArchiveKind::Rar, fixture("rar4_hostile.rar"), "link", ExtractCode::NotRegular},
        {ArchiveKind::Rar, fixture("rar5_hostile.rar"), "../../evil.txt", ExtractCode::RefusedName},
        {ArchiveKind::Rar, fixture("rar5_hostile.rar"), "/abs/evil.txt", ExtractCode::RefusedName},
        {ArchiveKind::Rar, fixture("rar5_hostile.rar"), "link", ExtractCode::NotRegular},
        {ArchiveKind::Zip, fixture("tricky.zip"), "../../evil.txt", ExtractCode::RefusedName},
        {ArchiveKind::Zip, fixture("tricky.zip"), "/abs/evil.txt", ExtractCode::RefusedName},
        {ArchiveKind::Zip, dir.file("link.zip"), "link", ExtractCode::NotRegular},
    };
    for (const Case& c : cases) {
        test::TempDir top;
        const std::string temp = top.path() + "Temp/";
        fs::create_directory(temp);
        std::vector<std::string> made;
        EXPECT_EQ(extractArchiveEntry(c.kind, c.archive, c.entry, temp, made).code, c.code) << c.entry;
        // Exactly one path under `top` means only the Temp folder exists: nothing was written
        // inside it or beside it.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(top.path()), fs::recursive_directory_iterator()), 1)
            << c.entry;
    }
}

// Links placed in Temp beforehand point outside it: a file link named hello.txt and a folder link
// named docs.
TEST(ArchiveExtract, NeverWritesThroughALinkLeftInTheFolder) {
    test::TempDir top;
    const std::string temp = top.path() + "Temp/";
    fs::create_directory(temp);
    top.write("outside.txt", "keep me\n");
    fs::create_symlink(top.file("outside.txt"), temp + "hello.txt");
    fs::create_directory_symlink(top.path(), temp + "docs");
    std::vector<std::string> made;
    // The return codes are not checked here; only the state of the filesystem afterwards matters.
    for (const std::string entry : {"hello.txt", "docs/readme.txt"})
        extractArchiveEntry(ArchiveKind::Rar, fixture("rar4.rar"), entry, temp, made);
    EXPECT_EQ(top.read("outside.txt"), "keep me\n");
    // readme.txt appearing in top would mean the docs folder link had been followed.
    EXPECT_FALSE(fs::exists(top.path() + "readme.txt"));
    // The file link is replaced by a regular file holding the entry's content; the file it pointed
    // to stays untouched.
    EXPECT_FALSE(fs::is_symlink(temp + "hello.txt"));
    EXPECT_EQ(slurp(temp + "hello.txt"), "Hello, vault!\nHello, vault!\nHello, vault!\n");
}

// Among case twins, only the exactly matching name is extracted.
TEST(ArchiveExtract, ZipFindsTheExactNameAmongCaseTwinsAndKeepsOnlyTheFileName) {
    test::TempDir temp;
    std::vector<std::string> made;
    const ExtractedEntry upper =
        extractArchiveEntry(ArchiveKind::Zip, fixture("tricky.zip"), "Folder/File.txt", temp.path(), made);
    ASSERT_EQ(upper.code, ExtractCode::Done);
    // Zip extraction drops the folder part of the name, so no folder is created and `made` stays
    // empty.
    EXPECT_EQ(upper.path, temp.path() + "File.txt");
    EXPECT_EQ(slurp(upper.path), "UPPER case twin\n");
    const ExtractedEntry win =
        extractArchiveEntry(ArchiveKind::Zip, fixture("tricky.zip"), "dir\\win.txt", temp.path(), made);
    // A backslash also counts as a separator, so only win.txt is written.
    EXPECT_EQ(win.path, temp.path() + "win.txt");
    EXPECT_TRUE(made.empty());
    // Case twins exist in this zip, but a name that matches none of them exactly is NotFound.
    EXPECT_EQ(extractArchiveEntry(ArchiveKind::Zip, fixture("tricky.zip"), "folder/FILE.txt", temp.path(), made).code,
              ExtractCode::NotFound);
}

}  // namespace
}  // namespace arkelon
