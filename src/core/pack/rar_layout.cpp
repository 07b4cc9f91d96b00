/*
 * Walks the block headers of a rar 4 or rar 5 file straight from disk and fills a RarLayout with
 * what each file header says. readRarLayout picks the walk from the file's leading mark. Each walk
 * reads one header at a time through readAt, which caps its size, then steps over the header and
 * its data to the next one. Rar 5 fields are parsed with Cursor, which fails rather than read past
 * a header. A walk stops at encrypted headers or at the end block and marks the layout readable; a
 * malformed header stops it with readable left false.
 */
#include "core/pack/rar_layout.h"

#include <cstring>
#include <fstream>
#include <optional>

namespace arkelon {

namespace {

// The sizeof - 1 uses below drop only the literal's added terminator, so each mark's length
// includes its last written byte.
constexpr char kRar4Mark[] = "Rar!\x1a\x07\x00";
constexpr char kRar5Mark[] = "Rar!\x1a\x07\x01\x00";
// Larger headers are not written by any rar program; a bigger claim is damage.
constexpr uint64_t kMaxHeaderBytes = uint64_t{2} << 20;

// Assembles count bytes, at most 4, least significant first: the bytes 0x34 0x12 with count 2 give
// 0x1234.
uint32_t little(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// Reads the bytes of one header in turn; every read past its end fails.
class Cursor {
public:
    // Keeps a reference, so the vector must outlive the cursor.
    explicit Cursor(const std::vector<unsigned char>& bytes, size_t from = 0) : bytes_(bytes), at_(from) {}
    // Reads a variable-length integer of 7 bits per byte, low bits first, continuing while the
    // high bit is set: 0x85 0x01 gives 5 + (1 << 7) = 133. Running off the end, or going past 10
    // bytes, gives nothing.
    std::optional<uint64_t> vint() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64 && at_ < bytes_.size(); shift += 7) {
            const unsigned char byte = bytes_[at_++];
            value |= uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80)) return value;
        }
        return std::nullopt;
    }
    std::optional<uint32_t> fixed(int count) {
        // Comparing the remaining count, rather than at_ + count, cannot overflow, because at_
        // never passes the end.
        if (bytes_.size() - at_ < static_cast<size_t>(count)) return std::nullopt;
        const uint32_t value = little(bytes_.data() + at_, count);
        at_ += static_cast<size_t>(count);
        return value;
    }
    bool skip(uint64_t count) {
        if (bytes_.size() - at_ < count) return false;
        at_ += static_cast<size_t>(count);
        return true;
    }
    size_t at() const { return at_; }

private:
    const std::vector<unsigned char>& bytes_;
    size_t at_;
};

bool readAt(std::ifstream& in, uint64_t offset, std::vector<unsigned char>& out, uint64_t count) {
    // The cap is checked before resizing, so a damaged size field cannot force a huge allocation.
    if (count > kMaxHeaderBytes) return false;
    out.resize(static_cast<size_t>(count));
    // An earlier short read leaves eof and fail set, which would make the seek and read do
    // nothing; clearing them lets each call start afresh.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
    return static_cast<uint64_t>(in.gcount()) == count;
}

void walkRar4(std::ifstream& in, RarLayout& layout) {
    // Headers start right after the 7-byte mark.
    uint64_t offset = sizeof kRar4Mark - 1;
    std::vector<unsigned char> head;
    // Each header's first 7 bytes give its type (byte 2), flags (bytes 3-4) and whole length
    // (bytes 5-6). The whole header is then read again from the same offset.
    while (readAt(in, offset, head, 7)) {
        const unsigned type = head[2];
        const uint32_t flags = little(&head[3], 2);
        const uint32_t headSize = little(&head[5], 2);
        if (headSize < 7 || !readAt(in, offset, head, headSize)) return;
        uint64_t dataSize = 0;
        // With flag 0x8000 a 32-bit data size follows at byte 7. Without that flag the header has
        // no data to step over.
        if ((flags & 0x8000) && headSize >= 11) dataSize = little(&head[7], 4);
        if (type == 0x73 && (flags & 0x80)) {
            layout.headersEncrypted = true;
            layout.readable = true;
            return;
        }
        // A file header needs 32 bytes. With flag 0x100 it also carries the high 32 bits of the
        // data size at byte 32, and then needs 40 bytes.
        if (type == 0x74) {
            if (headSize < 32) return;
            if (flags & 0x100) {
                if (headSize < 40) return;
                dataSize |= uint64_t{little(&head[32], 4)} << 32;
            }
            const uint32_t attributes = little(&head[28], 4);
            RarFileHeader file;
            file.folder = (flags & 0xE0) == 0xE0;
            file.encrypted = (flags & 0x04) != 0;
            file.stored = head[25] == 0x30;
            file.link = head[15] == 3 && (attributes & 0xF000) == 0xA000;
            // Every rar 4 file header is taken to carry a CRC, which is read from bytes 16 to 19.
            file.hasCrc = true;
            file.crc = little(&head[16], 4);
            layout.files.push_back(file);
        }
        if (type == 0x7B) {
            layout.readable = true;
            return;
        }
        // The next header follows this one's data: a 40-byte header at offset 7 with 1000 bytes of
        // data puts the next header at 1047.
        offset += headSize + dataSize;
    }
    // Archives written without an end block simply end.
    layout.readable = !in.bad();
}

// The extra area of a file header: its records say encryption (1) and links (5).
void readRar5Extra(const std::vector<unsigned char>& header, size_t from, RarFileHeader& file) {
    // Records run to the end of the header. Each one gives its size, counted from just after the
    // size field, and then its type. A record that does not fit ends the scan, and the flags found
    // so far are kept.
    size_t at = from;
    while (at < header.size()) {
        Cursor record(header, at);
        const auto size = record.vint();
        const size_t start = record.at();
        const auto type = record.vint();
        if (!size || !type || header.size() - start < *size) return;
        if (*type == 1) file.encrypted = true;
        if (*type == 5) file.link = true;
        // at always moves forward, because start lies past the size field even for a record of
        // size 0.
        at = start + static_cast<size_t>(*size);
    }
}

// fields stands just after the block's own type, flags and size fields. The name is never read;
// the extra area is found from the header's end instead.
std::optional<RarFileHeader> readRar5File(const std::vector<unsigned char>& header, Cursor& fields,
                                          uint64_t extraSize) {
    RarFileHeader file;
    const auto flags = fields.vint();
    const auto unpacked = fields.vint();
    const auto attributes = fields.vint();
    if (!flags || !unpacked || !attributes) return std::nullopt;
    // Flag 0x02 adds 4 bytes, which are skipped; flag 0x04 adds the CRC.
    if ((*flags & 0x02) && !fields.fixed(4)) return std::nullopt;
    if (*flags & 0x04) {
        const auto crc = fields.fixed(4);
        if (!crc) return std::nullopt;
        file.hasCrc = true;
        file.crc = *crc;
    }
    const auto compression = fields.vint();
    // The vint after the compression field is read only to check that it is there and to pass over
    // it.
    if (!compression || !fields.vint()) return std::nullopt;
    file.folder = (*flags & 0x01) != 0;
    // Bits 7 to 9 of the compression field decide: 0x00 counts as stored, while 0x80 gives 1 and
    // does not.
    file.stored = ((*compression >> 7) & 0x7) == 0;
    if (extraSize > header.size()) return std::nullopt;
    readRar5Extra(header, header.size() - static_cast<size_t>(extraSize), file);
    return file;
}

void walkRar5(std::ifstream& in, RarLayout& layout) {
    // Blocks start right after the 8-byte mark. Each block's CRC is read but never checked.
    uint64_t offset = sizeof kRar5Mark - 1;
    std::vector<unsigned char> start;
    std::vector<unsigned char> header;
    // CRC32 (4 bytes), then the header's size as a vint of at most 3 bytes.
    while (readAt(in, offset, start, 4)) {
        uint64_t size = 0;
        size_t sizeBytes = 0;
        // The size is read straight from the stream, which readAt left just past the 4 CRC bytes.
        // sizeBytes counts the size field's bytes for the offsets below.
        for (int shift = 0;; shift += 7) {
            unsigned char byte = 0;
            if (shift > 21 || !in.read(reinterpret_cast<char*>(&byte), 1)) return;
            size |= uint64_t{byte & 0x7Fu} << shift;
            ++sizeBytes;
            if (!(byte & 0x80)) break;
        }
        if (!readAt(in, offset + 4 + sizeBytes, header, size)) return;
        Cursor fields(header);
        const auto type = fields.vint();
        const auto flags = fields.vint();
        if (!type || !flags) return;
        uint64_t extraSize = 0;
        uint64_t dataSize = 0;
        // A size field that cannot be read becomes all ones and stops the walk; a genuine all-ones
        // value stops it too.
        if (*flags & 0x01) extraSize = fields.vint().value_or(~uint64_t{0});
        if (*flags & 0x02) dataSize = fields.vint().value_or(~uint64_t{0});
        if (extraSize == ~uint64_t{0} || dataSize == ~uint64_t{0}) return;
        if (*type == 4) {
            layout.headersEncrypted = true;
            layout.readable = true;
            return;
        }
        // Only blocks of type 2 are recorded, so other block types leave no gap in files and the
        // n-th recorded file stays the n-th entry.
        if (*type == 2) {
            const auto file = readRar5File(header, fields, extraSize);
            if (!file) return;
            layout.files.push_back(*file);
        }
        if (*type == 5) {
            layout.readable = true;
            return;
        }
        // Example: a 40-byte header with a 1-byte size field and 100 bytes of data at offset 8
        // puts the next block at 8 + 4 + 1 + 40 + 100 = 153.
        offset += 4 + sizeBytes + size + dataSize;
    }
    layout.readable = !in.bad();
}

}  // namespace

RarLayout readRarLayout(const std::string& path) {
    RarLayout layout;
    std::ifstream in(path, std::ios::binary);
    // Eight bytes are read, and a file shorter than seven bytes gives an empty, unreadable layout.
    // Seven bytes are enough to compare with the rar 4 mark even though the read failed.
    char mark[sizeof kRar5Mark - 1] = {};
    if (!in.read(mark, sizeof mark) && in.gcount() < static_cast<std::streamsize>(sizeof kRar4Mark - 1))
        return layout;
    // A file that matches neither mark is left unreadable, with no files.
    if (std::memcmp(mark, kRar5Mark, sizeof kRar5Mark - 1) == 0)
        walkRar5(in, layout);
    else if (std::memcmp(mark, kRar4Mark, sizeof kRar4Mark - 1) == 0)
        walkRar4(in, layout);
    return layout;
}

}  // namespace arkelon
