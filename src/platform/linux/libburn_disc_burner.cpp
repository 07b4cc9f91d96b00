/*
 * Lists, burns and erases optical drives. Each public call starts both libraries through a
 * Libraries guard that shuts them down when the call returns, so no library state outlives a call.
 * A burn builds a libisofs image holding one archive file, grabs the drive and checks its medium.
 * It then chains the image into a fifo, a track, a session and a disc held by WriteParts, which
 * frees them in reverse. The write runs in libburn's own thread and is followed by polling the
 * drive every 100 ms until it is idle; erasing is handed whole to arkelon_isoburn_erase.
 */
#include "platform/linux/libburn_disc_burner.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>

#include "core/common/path_rules.h"
#include "platform/linux/isoburn_erase.h"

namespace arkelon {

namespace {

// libburn declares itself inside this namespace for C++ callers.
using namespace burn;

// The poll interval of every busy-wait loop below.
void pause100ms() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

// Both libraries started with their messages kept off stderr; shut down on every path.
class Libraries {
public:
    // libisofs is started only when libburn started, so ok() needs both; both the queued and the
    // printed message thresholds are set to NEVER, with "arkelon" as the message prefix.
    Libraries() {
        burn_ = burn_initialize() != 0;
        if (burn_) burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                                            const_cast<char*>("arkelon"));
        iso_ = burn_ && iso_init() >= 0;
        if (iso_) {
            iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>("arkelon"));
            // Joliet names are converted from this charset: the locale's could mangle UTF-8 names.
            iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
        }
    }
    // Finishes only what the constructor started, in the reverse order of starting.
    ~Libraries() {
        if (iso_) iso_finish();
        if (burn_) burn_finish();
    }
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;
    bool ok() const { return burn_ && iso_; }

private:
    bool burn_ = false;
    bool iso_ = false;
};

// Scans for and grabs the one drive at an address; when that fails infos_ stays null and get()
// returns null, so every caller checks get() before use.
class GrabbedDrive {
public:
    // The call takes a mutable char*, hence the copy; its last argument 1 asks it to load the
    // medium.
    explicit GrabbedDrive(const std::string& address) {
        std::string adr = address;
        if (burn_drive_scan_and_grab(&infos_, adr.data(), 1) <= 0) infos_ = nullptr;
    }
    // The drive is released before the info array that holds it is freed.
    ~GrabbedDrive() {
        if (!infos_) return;
        burn_drive_release(infos_[0].drive, 0);
        burn_drive_info_free(infos_);
    }
    GrabbedDrive(const GrabbedDrive&) = delete;
    GrabbedDrive& operator=(const GrabbedDrive&) = delete;
    burn_drive* get() const { return infos_ ? infos_[0].drive : nullptr; }

private:
    burn_drive_info* infos_ = nullptr;
};

// True when the drive writes any of the four medium kinds tested; it fills the third field of the
// DiscDrive that drives() reports.
bool writesSomeMedium(const burn_drive_info& info) {
    return info.write_cdr || info.write_cdrw || info.write_dvdr || info.write_dvdram;
}

// Only trailing blanks go: "ACME    " becomes "ACME", and a name made only of blanks becomes
// empty.
std::string trimmed(const char* text) {
    std::string out(text);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// What one write needs, freed in reverse once libburn's writing thread has ended.
struct WriteParts {
    IsoImage* image = nullptr;
    IsoWriteOpts* isoOptions = nullptr;
    burn::burn_source* isoSource = nullptr;
    burn::burn_source* fifo = nullptr;
    burn_write_opts* options = nullptr;
    burn_disc* disc = nullptr;
    burn_session* session = nullptr;
    burn_track* track = nullptr;
    // Set once burn_disc_write has been called; from then on libburn drains the image source, so
    // the destructor must no longer cancel it.
    bool written = false;

    WriteParts() = default;
    WriteParts(const WriteParts&) = delete;
    WriteParts& operator=(const WriteParts&) = delete;
    // Each pointer may still be null when a step failed early; options, track, session and disc go
    // before the fifo and image source feeding them, and the image goes last.
    ~WriteParts() {
        // An image source that never reached the drive still runs libisofs' writer thread.
        if (isoSource && !written) isoSource->cancel(isoSource);
        if (options) burn_write_opts_free(options);
        if (track) burn_track_free(track);
        if (session) burn_session_free(session);
        if (disc) burn_disc_free(disc);
        if (fifo) burn_source_free(fifo);
        if (isoSource) burn_source_free(isoSource);
        if (isoOptions) iso_write_opts_free(isoOptions);
        if (image) iso_image_unref(image);
    }
};

// iso_image_new takes a mutable char*, so the label is copied; it becomes the image's volume name,
// and a negative return is a libisofs error.
bool buildTree(WriteParts& parts, const std::string& label) {
    std::string volume = label;
    return iso_image_new(volume.data(), &parts.image) >= 0;
}

bool addArchive(WriteParts& parts, const std::string& file) {
    // A relative path "adds" nothing yet succeeds into an empty disc: the file is named whole.
    if (file.empty() || file.front() != '/') return false;
    // The file goes at the image root under the name fileNamePart returns, with its full path as
    // the source read from disk.
    const std::string name(fileNamePart(file));
    IsoNode* node = nullptr;
    return iso_tree_add_new_node(parts.image, iso_image_get_root(parts.image), name.c_str(), file.c_str(), &node) >= 0;
}

// startBlock places the image's block addresses after earlier sessions on an appendable disc; it
// is 0 on a blank one.
bool makeImageSource(WriteParts& parts, int startBlock) {
    if (iso_write_opts_new(&parts.isoOptions, 0) < 0) return false;
    IsoWriteOpts* o = parts.isoOptions;
    // Level 3 lets a vault above 4 GiB through as a file of several extents.
    if (iso_write_opts_set_iso_level(o, 3) < 0 || iso_write_opts_set_rockridge(o, 1) < 0 ||
        iso_write_opts_set_joliet(o, 1) < 0 || iso_write_opts_set_joliet_long_names(o, 1) < 0 ||
        iso_write_opts_set_relaxed_vol_atts(o, 1) < 0 || iso_write_opts_set_ms_block(o, static_cast<uint32_t>(startBlock)) < 0)
        return false;
    // libisofs names the same C struct outside libburn's namespace.
    ::burn_source* source = nullptr;
    if (iso_image_create_burn_source(parts.image, o, &source) < 0) return false;
    // From here WriteParts owns the source and frees it.
    parts.isoSource = reinterpret_cast<burn::burn_source*>(source);
    return true;
}

bool makeTrack(WriteParts& parts) {
    // Buffers the image between libisofs' writer thread and the drive: 2048 chunks of 2048 bytes,
    // 4 MiB in all.
    parts.fifo = burn_fifo_source_new(parts.isoSource, 2048, 2048, 0);
    if (!parts.fifo) return false;
    parts.disc = burn_disc_create();
    parts.session = burn_session_create();
    parts.track = burn_track_create();
    // One Mode 1 data track with no offset, tail or padding.
    burn_track_define_data(parts.track, 0, 0, 0, BURN_MODE1);
    if (burn_track_set_source(parts.track, parts.fifo) != BURN_SOURCE_OK) return false;
    // Disc, session and track are linked in order, each appended at the end; a failed link is
    // reported as a failed image.
    return burn_disc_add_session(parts.disc, parts.session, BURN_POS_END) > 0 &&
           burn_session_add_track(parts.session, parts.track, BURN_POS_END) > 0;
}

// Returns -1 while the total is unknown. The product is taken in 64 bits because sector * 100
// overflows an int past about 21 million sectors. For example, sector 150 of 600 gives 25, and the
// result is clamped to 0..100.
int percentOf(const burn_progress& p) {
    if (p.sectors <= 0) return -1;
    const int64_t percent = static_cast<int64_t>(p.sector) * 100 / p.sectors;
    return static_cast<int>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

// Polls the drive until libburn's thread is done, reporting its progress.
void waitUntilIdle(burn_drive* drive, const DiscListener& listener, DiscStage working) {
    while (burn_drive_get_status(drive, nullptr) == BURN_DRIVE_SPAWNING) pause100ms();
    // Only once the spawning wait above is over does an idle status mean that libburn's thread has
    // finished.
    burn_progress p{};
    burn_drive_status status;
    while ((status = burn_drive_get_status(drive, &p)) != BURN_DRIVE_IDLE) {
        if (listener) {
            // Closing a track or session is reported as Finalizing with no percent; any other busy
            // state reports the given stage, with a percent only while writing.
            const bool closing = status == BURN_DRIVE_CLOSING_TRACK || status == BURN_DRIVE_CLOSING_SESSION;
            if (closing) listener({DiscStage::Finalizing, -1});
            else listener({working, working == DiscStage::Writing ? percentOf(p) : -1});
        }
        pause100ms();
    }
}

// Waits with no time limit while the drive reports the medium as unready, for instance just after
// it was loaded.
burn_disc_status readyStatus(burn_drive* drive) {
    burn_disc_status status;
    while ((status = burn_disc_get_status(drive)) == BURN_DISC_UNREADY) pause100ms();
    return status;
}

}  // namespace

// Empty pieces are dropped. "a;;b;" gives {"a", "b"}: "a" is taken, then an empty piece is
// skipped, then "b" is taken, and the trailing ";" leaves empty text. An empty input gives no
// addresses.
std::vector<std::string> splitDriveAddresses(std::string_view text) {
    std::vector<std::string> addresses;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view one = text.substr(0, end);
        if (!one.empty()) addresses.emplace_back(one);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return addresses;
}

// An unset variable gives no extra addresses.
std::vector<std::string> extraDriveAddresses(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? splitDriveAddresses(value) : std::vector<std::string>{};
}

std::vector<DiscDrive> LibburnDiscBurner::drives() {
    std::vector<DiscDrive> found;
    const Libraries libraries;
    if (!libraries.ok()) return found;
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    while (burn_drive_scan(&infos, &count) == 0) pause100ms();
    // burn_drive_scan above returns 0 until it has finished; count starts at 0, so a scan that
    // reports nothing lists no scanned drives.
    for (unsigned int i = 0; i < count; ++i) {
        char adr[BURN_DRIVE_ADR_LEN] = {};
        // A drive with no readable address is skipped, since it could not be named for a burn.
        if (burn_drive_get_adr(&infos[i], adr) <= 0) continue;
        // The display name joins the trimmed vendor and product with one blank, so "ACME    " and
        // "DVDRW   " give "ACME DVDRW".
        found.push_back({adr, trimmed(infos[i].vendor) + " " + trimmed(infos[i].product), writesSomeMedium(infos[i])});
    }
    // The scan holds its drives until freed, and libburn grabs nothing more until then.
    if (infos) burn_drive_info_free(infos);
    // Each extra address is listed only if it can be grabbed now. It uses the address as its name
    // and is marked writable without any capability check.
    for (const std::string& address : extra_) {
        const GrabbedDrive drive(address);
        if (drive.get()) found.push_back({address, address, true});
    }
    return found;
}

DiscResult LibburnDiscBurner::burn(const std::string& address, const std::string& file, const std::string& label,
                                   const DiscListener& listener) {
    // Locals end in reverse order of declaration, so the drive is released first, then WriteParts
    // is freed, and the libraries are finished last.
    const Libraries libraries;
    if (!libraries.ok()) return DiscResult::UnableToInitialize;
    WriteParts parts;
    if (!buildTree(parts, label)) return DiscResult::UnableToCreateIso;
    // The image and the archive are checked before the drive is grabbed, so a bad path fails
    // without touching the drive.
    if (!addArchive(parts, file)) return DiscResult::UnableToAddArchive;

    const GrabbedDrive drive(address);
    if (!drive.get()) return DiscResult::UnableToSetDrive;
    const burn_disc_status status = readyStatus(drive.get());
    // A full medium is one already closed, and no further session can be added to it.
    if (status == BURN_DISC_FULL) return DiscResult::AlreadyFinalized;
    if (status != BURN_DISC_BLANK && status != BURN_DISC_APPENDABLE) return DiscResult::NotReady;

    parts.options = burn_write_opts_new(drive.get());
    if (!parts.options) return DiscResult::UnknownError;
    // Power calibration is skipped and underrun protection is turned on.
    burn_write_opts_set_perform_opc(parts.options, 0);
    burn_write_opts_set_underrun_proof(parts.options, 1);
    // A single closed session: the disc is finalized.
    burn_write_opts_set_multi(parts.options, 0);
    // Zero asks for the drive's maximum read and write speeds.
    burn_drive_set_speed(drive.get(), 0, 0);
    int startBlock = 0;
    // On an appendable disc the next writable address becomes startBlock; a disc that gives none
    // is treated as finalized.
    if (status == BURN_DISC_APPENDABLE) {
        int lba = 0;
        if (burn_disc_track_lba_nwa(drive.get(), parts.options, 0, &lba, &startBlock) <= 0)
            return DiscResult::AlreadyFinalized;
    }

    // The image source must exist before makeTrack, because the fifo wraps it.
    if (!makeImageSource(parts, startBlock) || !makeTrack(parts)) return DiscResult::UnableToCreateImage;
    // A write-once disc too small for the image would be ruined halfway: refuse before writing.
    const off_t imageSize = parts.isoSource->get_size(parts.isoSource);
    // Both sides are byte counts: the image's full size against the free space on the medium for
    // these options.
    if (imageSize > burn_disc_available_space(drive.get(), parts.options)) return DiscResult::NoRoom;
    char reasons[BURN_REASONS_LEN] = {};
    // libburn picks a write type that fits the medium and disc; BURN_WRITE_NONE means none fits,
    // and the reasons text is not passed on.
    if (burn_write_opts_auto_write_type(parts.options, parts.disc, reasons, 0) == BURN_WRITE_NONE)
        return DiscResult::UnableToWrite;

    if (listener) listener({DiscStage::Writing, 0});
    // It returns at once and tells nothing: libburn writes in its own thread.
    burn_disc_write(parts.options, parts.disc);
    // Set right after the call, so the destructor leaves the source that libburn is now reading
    // alone.
    parts.written = true;
    waitUntilIdle(drive.get(), listener, DiscStage::Writing);
    // The outcome is read from the drive only after the writing thread has gone idle.
    return burn_drive_wrote_well(drive.get()) > 0 ? DiscResult::Done : DiscResult::UnableToWrite;
}

DiscResult LibburnDiscBurner::erase(const std::string& address, const DiscListener& listener) {
    // A capture-free lambda converts to a plain function pointer; each tick becomes an Erasing
    // report with no percent.
    const auto tick = [](void* context) {
        const auto* l = static_cast<const DiscListener*>(context);
        if (*l) (*l)({DiscStage::Erasing, -1});
    };
    // The listener passes through the void* context; the cast only fits that parameter, and tick
    // reads it back as const.
    switch (arkelon_isoburn_erase(address.c_str(), tick, const_cast<DiscListener*>(&listener))) {
        case ARKELON_ERASE_DONE: return DiscResult::Done;
        case ARKELON_ERASE_NO_LIBRARY:
        case ARKELON_ERASE_NO_DRIVE: return DiscResult::UnableToInitialize;
        case ARKELON_ERASE_NOT_READY: return DiscResult::NotReady;
        case ARKELON_ERASE_NOT_ERASABLE: return DiscResult::NotErasable;
        // FAILED, like any value not listed above, ends as UnableToErase.
        case ARKELON_ERASE_FAILED: break;
    }
    return DiscResult::UnableToErase;
}

}  // namespace arkelon
