/*
 * Makes and reads one-entry zip archives with libzip, using libdeflate for the actual compression
 * and decompression. Writing goes through two custom libzip sources. entryCallback hands libzip
 * entry data that is already stored or deflated, declaring its sizes, method and CRC up front, and
 * sinkCallback passes libzip's positioned writes on to an ArchiveWriter. zipSingleEntry deflates
 * the data straight to where it will sit in the finished archive and lets libzip write the headers
 * around it. unzipEntry opens an archive held in memory, takes one entry out and checks its CRC
 * itself; compressors, decompressors and scratch buffers are kept per thread.
 */
#include "core/pack/zip_archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

#include "core/common/path_rules.h"
#include "core/common/scratch_buffer.h"
#include "core/ports/progress.h"

namespace arkelon {

namespace {

// Deflate level 6: libzip's level 0 would mean 9, and 6 is where speed and ratio meet.
constexpr int kDeflateLevel = 6;

// The fixed parts of a one-entry archive, names aside.
constexpr size_t kLocalHeaderBytes = 30;
// Together with the local header, these sizes add up to archiveHeadersBytes.
constexpr size_t kCentralHeaderBytes = 46;
constexpr size_t kEndRecordBytes = 22;
// Where the local header gives the name's length, followed by the extra field's.
constexpr size_t kNameLengthField = 26;

// Deleters, so that libdeflate objects are freed when their per-thread holders are destroyed.
struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

// One level-6 compressor per thread, made on first use and freed at thread exit, so concurrent
// packing never shares a compressor.
libdeflate_compressor* threadCompressor() {
    thread_local const Compressor compressor(libdeflate_alloc_compressor(kDeflateLevel));
    return compressor.get();
}

libdeflate_decompressor* threadDecompressor() {
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

// Holds the compressed bytes of an entry while it is being inflated.
ScratchBuffer& packedScratch() {
    thread_local ScratchBuffer scratch;
    return scratch;
}

// Holds the plain bytes that unzipFrom returns. The returned span points into this buffer, which
// the next unzip on the same thread reserves again.
ScratchBuffer& inflateScratch() {
    thread_local ScratchBuffer scratch;
    return scratch;
}

}  // namespace

// Passes keep on to both of the calling thread's scratch buffers; other threads' buffers are left
// alone.
void trimZipScratch(size_t keep) {
    packedScratch().trim(keep);
    inflateScratch().trim(keep);
}

// Compresses kProbeSamples samples of kProbeSampleSize bytes each at level 1, spread evenly from
// the start of the data to its end. The data counts as incompressible only if no sample shrinks by
// 2 % or more. Data below kProbeThreshold is never probed.
bool looksIncompressible(uint64_t size, const SampleAt& sampleAt) {
    if (size < kProbeThreshold) return false;
    thread_local const Compressor fast(libdeflate_alloc_compressor(1));
    thread_local unsigned char sampleOut[kProbeSampleSize];
    // The last sample starts at (kProbeSamples - 1) * step, which is at most size -
    // kProbeSampleSize, so every sample lies inside the data.
    const uint64_t step = (size - kProbeSampleSize) / (kProbeSamples - 1);
    for (size_t i = 0; i < kProbeSamples; ++i) {
        // A missing sample gives no verdict, so the data is treated as compressible.
        const unsigned char* sample = sampleAt(i * step);
        if (!sample) return false;
        // The output room equals the input size, so a sample that would grow makes libdeflate
        // return 0, and that counts as not shrinking.
        const size_t packed =
            libdeflate_deflate_compress(fast.get(), sample, kProbeSampleSize, sampleOut, kProbeSampleSize);
        // Shrinking by less than 2 % is not worth a full pass.
        if (packed > 0 && packed < kProbeSampleSize - kProbeSampleSize / 50) return false;
    }
    return true;
}

namespace {

// Entry data handed to libzip already in its final form, so libzip copies it as it is.
struct EntryData {
    // The entry whose dataLength bytes libzip reads through entry->read.
    const ArchiveEntry* entry = nullptr;
    // How far libzip has read so far; OPEN sets it back to 0.
    uint64_t offset = 0;
    // Filled on failure and handed to libzip on ZIP_SOURCE_ERROR.
    zip_error_t error{};
};

zip_int64_t readEntry(EntryData& state, void* data, zip_uint64_t length) {
    // Hands out no more than what is left, so at the end 0 is returned and libzip sees the end of
    // the data.
    const uint64_t n = std::min<uint64_t>(length, state.entry->dataLength - state.offset);
    if (n > 0 && !state.entry->read(static_cast<unsigned char*>(data), state.offset, n)) {
        zip_error_set(&state.error, ZIP_ER_READ, EIO);
        return -1;
    }
    state.offset += n;
    return static_cast<zip_int64_t>(n);
}

zip_int64_t entryCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<EntryData*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return readEntry(*source, data, length);
    case ZIP_SOURCE_CLOSE:
        return 0;
    // Declaring comp_size, the method and the CRC together lets libzip take dataLength bytes as
    // the finished data of an entry that is size bytes long.
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
        if (!st) return -1;
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                    ZIP_STAT_ENCRYPTION_METHOD;
        st->size = source->entry->size;
        st->comp_size = source->entry->dataLength;
        st->comp_method = source->entry->deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        st->crc = source->entry->crc;
        st->encryption_method = ZIP_EM_NONE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    // Only these commands are offered, and the source cannot seek.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Where libzip's output goes, by position: libzip goes back to complete the local header.
struct ArchiveSink {
    // Not owned; it must outlive the archive's zip_close.
    const ArchiveWriter* write = nullptr;
    // Where the next write lands.
    uint64_t position = 0;
    // The end of the furthest byte written, so going back to rewrite a header does not shorten the
    // archive.
    uint64_t length = 0;
    zip_error_t error{};
};

// Example: libzip writes a 35-byte local header at 0, then the data, then seeks back to 0 and
// rewrites the header. position returns to 35, but length keeps the end of the data.
zip_int64_t sinkWrite(ArchiveSink& sink, const void* data, zip_uint64_t length) {
    if (!(*sink.write)(sink.position, {static_cast<const unsigned char*>(data), length})) {
        zip_error_set(&sink.error, ZIP_ER_WRITE, EIO);
        return -1;
    }
    sink.position += length;
    sink.length = std::max(sink.length, sink.position);
    return static_cast<zip_int64_t>(length);
}

zip_int64_t sinkCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* sink = static_cast<ArchiveSink*>(state);
    switch (command) {
    // Reporting size 0 makes libzip treat the output as an empty archive to fill.
    case ZIP_SOURCE_STAT: {
        // Starts out as an empty archive.
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &sink->error);
        if (!st) return -1;
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE;
        st->size = 0;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        // Each of these restarts position and length from 0; bytes already handed to the writer
        // stay where they are.
        sink->position = sink->length = 0;
        return 0;
    case ZIP_SOURCE_WRITE:
        return sinkWrite(*sink, data, length);
    case ZIP_SOURCE_SEEK_WRITE: {
        // libzip's helper checks the seek against the current position and length, and fails on a
        // target outside the output.
        const zip_int64_t to = zip_source_seek_compute_offset(sink->position, sink->length, data, length,
                                                              &sink->error);
        if (to < 0) return -1;
        sink->position = static_cast<uint64_t>(to);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(sink->position);
    // Read-side commands are accepted as no-ops, since nothing is ever read back.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_FREE:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&sink->error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        // Declares the source writable, so libzip sends it the write commands above.
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
        zip_error_set(&sink->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Finds the entry by its exact name first: libzip's case folding covers ASCII only.
zip_int64_t locate(zip_t* archive, const std::string& entryName) {
    const zip_int64_t exact = zip_name_locate(archive, entryName.c_str(), ZIP_FL_ENC_GUESS);
    // A case-insensitive search is tried only when the exact name is missing.
    return exact >= 0 ? exact : zip_name_locate(archive, entryName.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

// Deflated entries are inflated in one piece by libdeflate, which is several times faster
// than libzip's streaming path; other methods go through libzip.
UnzipResult inflateDeflated(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, unsigned char* plain) {
    // The whole compressed entry must be in memory at once for the one-piece inflate.
    unsigned char* packed = packedScratch().reserve(st.comp_size + 1);
    if (!packed) return UnzipResult::NoMemory;
    // ZIP_FL_COMPRESSED returns the raw deflate stream without libzip inflating it.
    zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
    if (!file) return UnzipResult::Damaged;
    const zip_int64_t got = zip_fread(file, packed, st.comp_size);
    zip_fclose(file);
    if (got != static_cast<zip_int64_t>(st.comp_size)) return UnzipResult::Damaged;
    // With no actual-size pointer, libdeflate succeeds only when the output fills exactly st.size
    // bytes, so a stream that is too short or too long counts as damaged.
    return libdeflate_deflate_decompress(threadDecompressor(), packed, st.comp_size, plain, st.size, nullptr) ==
                   LIBDEFLATE_SUCCESS
               ? UnzipResult::Done
               : UnzipResult::Damaged;
}

UnzipResult readThroughLibrary(zip_t* archive, zip_uint64_t index, const zip_stat_t& st, unsigned char* plain) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) return UnzipResult::Damaged;
    const zip_int64_t got = zip_fread(file, plain, st.size);
    // Both the full read and a clean close are required.
    const bool ok = zip_fclose(file) == 0 && got == static_cast<zip_int64_t>(st.size);
    return ok ? UnzipResult::Done : UnzipResult::Damaged;
}

// libzip checks an entry's CRC only when it is read to its very end, and never for data read
// in one piece: the check is made here, for every method.
UnzippedEntry unzipFrom(zip_t* archive, const std::string& entryName) {
    const zip_int64_t index = locate(archive, entryName);
    zip_stat_t st;
    // A name that is not found, or a failed stat, gives the default result.
    if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0) return {};
    const zip_uint64_t valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    // Without size, compressed size, method and CRC, the entry cannot be read into a buffer of
    // known size or checked, so it is refused.
    if ((st.valid & valid) != valid) return {};
    unsigned char* plain = inflateScratch().reserve(st.size + 1);
    if (!plain) return {UnzipResult::NoMemory, {}};
    const auto at = static_cast<zip_uint64_t>(index);
    // Encrypted deflate entries go through libzip; only unencrypted deflate takes the libdeflate
    // path.
    const bool plainDeflate = st.comp_method == ZIP_CM_DEFLATE &&
                              (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE);
    const UnzipResult result =
        plainDeflate ? inflateDeflated(archive, at, st, plain) : readThroughLibrary(archive, at, st, plain);
    if (result != UnzipResult::Done) return {result, {}};
    // A CRC mismatch gives the default result, as a missing entry does.
    if (libdeflate_crc32(0, plain, st.size) != st.crc) return {};
    return {UnzipResult::Done, {plain, st.size}};
}

// The zip format holds local times from 1980 to 2107 only: libzip would wrap a later time and
// move an earlier one to some day of 1980.
time_t representableInZip(time_t modified) {
    constexpr int kFirstYear = 80;   // 1980
    constexpr int kLastYear = 207;   // 2107
    struct tm local {};
    const bool known = localtime_r(&modified, &local) != nullptr;
    struct tm edge {};
    // A tm_isdst of -1 lets mktime work out daylight saving for the edge date.
    edge.tm_isdst = -1;
    // If localtime_r fails, the sign of the time decides: negative times go to the first edge and
    // all others to the last.
    if (known ? local.tm_year < kFirstYear : modified < 0) {
        // The earliest time is 1 January 1980, 00:00:00 local time.
        edge.tm_year = kFirstYear;
        edge.tm_mday = 1;
    } else if (!known || local.tm_year > kLastYear) {
        // The latest time is 31 December 2107, 23:59:58 local time, the last even second. Example:
        // a time in 2150 has tm_year 250, which is above 207, so it becomes this edge.
        edge.tm_year = kLastYear;
        edge.tm_mon = 11;
        edge.tm_mday = 31;
        edge.tm_hour = 23;
        edge.tm_min = 59;
        edge.tm_sec = 58;
    } else {
        return modified;
    }
    // mktime reads the edge as local time, matching how localtime_r split modified.
    return ::mktime(&edge);
}

}  // namespace

// Runs once per process, on whichever thread comes first. It opens an empty read-only archive from
// a zero-length buffer and throws it away. zip_discard frees the source along with the archive;
// the source is freed directly only when opening fails.
void readyZipLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* empty = zip_source_buffer_create(nullptr, 0, 0, &error);
        zip_t* archive = empty ? zip_open_from_source(empty, ZIP_RDONLY, &error) : nullptr;
        if (archive)
            zip_discard(archive);
        else if (empty)
            zip_source_free(empty);
        zip_error_fini(&error);
    });
}

// Writes the archive entirely within this call. data and sink live on this stack, and zip_close,
// which pulls the data and pushes every byte to write, runs before the return. The result is true
// only when the close succeeds.
bool writeSingleEntryArchive(const ArchiveEntry& entry, const ArchiveWriter& write) {
    EntryData data;
    data.entry = &entry;
    zip_error_init(&data.error);
    ArchiveSink sink;
    sink.write = &write;
    zip_error_init(&sink.error);
    zip_error_t error;
    zip_error_init(&error);
    readyZipLibrary();
    zip_source_t* output = zip_source_function_create(sinkCallback, &sink, &error);
    // ZIP_TRUNCATE starts from the empty archive that the sink reports.
    zip_t* archive = output ? zip_open_from_source(output, ZIP_TRUNCATE, &error) : nullptr;
    // A source whose archive failed to open still belongs to us and must be freed here.
    if (output && !archive) zip_source_free(output);
    bool written = false;
    if (archive) {
        zip_source_t* source = zip_source_function(archive, entryCallback, &data);
        const zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        // libzip owns the source only once it is added, so on failure it is freed here.
        if (source && index < 0) zip_source_free(source);
        // A stored entry must be declared stored, or libzip would deflate it once more.
        if (index >= 0 && !entry.deflated)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        // The time is clamped to the zip range first. Any failed step discards the archive instead
        // of closing it.
        written = index >= 0 &&
                  zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), representableInZip(entry.modified),
                                     0) == 0 &&
                  zip_close(archive) == 0;
        if (!written) zip_discard(archive);
    }
    zip_error_fini(&error);
    zip_error_fini(&data.error);
    zip_error_fini(&sink.error);
    return written;
}

// The data starts after the 30-byte local header and the name, assuming no extra field: "a.txt"
// gives 35. writeArchiveInto checks that assumption.
size_t entryDataOffset(const std::string& entryName) { return kLocalHeaderBytes + entryName.size(); }

// Example: "a.txt" gives 30 + 46 + 22 + 2 * 5 = 108.
size_t archiveHeadersBytes(const std::string& entryName) {
    return kLocalHeaderBytes + kCentralHeaderBytes + kEndRecordBytes + 2 * entryName.size();
}

// With inPlace, the entry's data already sits in bytes at entryDataOffset, and libzip is made to
// read it from there.
bool writeArchiveInto(ByteBuffer& bytes, ArchiveEntry entry, bool inPlace) {
    const size_t at = entryDataOffset(entry.name);
    if (inPlace) {
        // libzip reads each piece before it writes it back to the very same place.
        entry.read = [&bytes, at](unsigned char* out, uint64_t offset, size_t length) {
            // Source and destination can overlap, which is why memmove is used.
            std::memmove(out, bytes.data() + at + offset, length);
            return true;
        };
    }
    uint64_t length = 0;
    // Grows bytes as libzip writes at any offset; running out of memory fails the write.
    const ArchiveWriter intoBytes = [&](uint64_t offset, std::span<const unsigned char> piece) {
        try {
            if (offset + piece.size() > bytes.size()) bytes.resize(offset + piece.size());
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::memmove(bytes.data() + offset, piece.data(), piece.size());
        length = std::max<uint64_t>(length, offset + piece.size());
        return true;
    };
    // Output that ends before the data offset cannot hold the data where it was expected.
    if (!writeSingleEntryArchive(entry, intoBytes) || length < at) return false;
    // Drops anything beyond the furthest byte written.
    bytes.resize(length);
    // The data went where the local header says it is only if the header is as long as assumed.
    const auto field = [&](size_t offset) { return static_cast<size_t>(bytes[offset] | bytes[offset + 1] << 8); };
    // The name length must match and the extra field length must be 0. Otherwise the data starts
    // somewhere other than entryDataOffset, and data placed there in advance would be wrong.
    return field(kNameLengthField) == entry.name.size() && field(kNameLengthField + 2) == 0;
}

std::optional<ByteBuffer> zipSingleEntry(const std::string& entryName, std::span<const unsigned char> data,
                                         uint32_t crc, time_t modified) {
    // Deflated straight into the archive, where the data stays; data that does not shrink is
    // stored.
    const size_t at = entryDataOffset(entryName);
    ByteBuffer bytes;
    try {
        // Room for the whole archive is reserved at once. The data region is sized so that
        // libdeflate can write into it.
        bytes.reserve(at + data.size() + archiveHeadersBytes(entryName));
        bytes.resize(at + data.size());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const bool probedIncompressible =
        looksIncompressible(data.size(), [&](uint64_t offset) { return data.data() + offset; });
    // libdeflate gets no more room than the input size and returns 0 when the output would not
    // fit. Data that does not shrink is therefore stored, as are empty data and data the probe
    // marks incompressible.
    const size_t packedSize =
        data.empty() || probedIncompressible
            ? 0
            : libdeflate_deflate_compress(threadCompressor(), data.data(), data.size(), bytes.data() + at, data.size());
    const bool deflated = packedSize > 0;
    // For stored data libzip copies from the caller's span. For deflated data, writeArchiveInto
    // replaces this reader with one that reads from bytes.
    ArchiveEntry entry{entryName, modified, crc, data.size(), deflated, deflated ? packedSize : data.size(),
                       [&](unsigned char* out, uint64_t offset, size_t length) {
                           std::memcpy(out, data.data() + offset, length);
                           return true;
                       }};
    if (!writeArchiveInto(bytes, std::move(entry), deflated)) return std::nullopt;
    return bytes;
}

UnzippedEntry unzipEntry(std::span<const unsigned char> archiveBytes, const std::string& entryName) {
    zip_error_t error;
    zip_error_init(&error);
    readyZipLibrary();
    zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
    // ZIP_CHECKCONS has libzip check the archive's consistency as it opens.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    UnzippedEntry entry;
    if (archive) {
        entry = unzipFrom(archive, entryName);
        zip_discard(archive);
    } else if (source) {
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return entry;
}

// Sets the wait cursor and a status naming the target's file name, then repaints at once so the
// status shows before the work starts. The destructor undoes both, so the status lasts exactly as
// long as the object.
ExtractingStatus::ExtractingStatus(Progress& progress, const std::string& targetPath) : progress_(progress) {
    progress_.setWaitCursor(true);
    progress_.setStatus("Extracting " + std::string(fileNamePart(targetPath)));
    progress_.repaint();
}

ExtractingStatus::~ExtractingStatus() {
    // Clears the status before restoring the cursor.
    progress_.setStatus("");
    progress_.setWaitCursor(false);
}

}  // namespace arkelon
