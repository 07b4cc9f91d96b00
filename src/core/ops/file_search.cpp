/*
 * Walks a folder tree for regular files that match a SearchCriteria and gathers them into a
 * SearchResult. fileSearch builds one SearchWalk over that result. Unless the search is fast,
 * count() first walks the tree to learn the folder total the tick reports, then clears its visited
 * set so that search() can walk the same tree again. Both passes keep an explicit stack of folder
 * paths and open each folder with open(), which decides whether to enter it. They then hand the
 * descriptor to list(), which closes it. Failures are noted only while processing, and a cancel
 * empties the files found.
 */
#include "core/ops/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/common/path_rules.h"

namespace arkelon {

namespace {

// File systems that hold no user files, some of them endless or blocking when read.
constexpr unsigned long kPseudoFileSystems[] = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x1cd1,      // devpts
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x6165676c,  // pstore
    0xcafe4a11,  // bpf
    0x62656570,  // configfs
    0x65735543,  // fusectl
    0x42494e4d,  // binfmt_misc
    0x19800202,  // mqueue
    0x958458f6,  // hugetlbfs
    0x0187,      // autofs
};

// A dead server blocks every look at these without a time limit.
constexpr unsigned long kRemoteFileSystems[] = {
    0x6969,      // nfs
    0xff534d42,  // cifs
    0xfe534d42,  // smb2
    0x517b,      // smb
    0x65735546,  // fuse, gvfs among them
};

// True when `type` is one of the list's entries; a linear find over the short lists above.
template <size_t N>
bool among(const unsigned long (&list)[N], unsigned long type) {
    return std::find(std::begin(list), std::end(list), type) != std::end(list);
}

using Identity = std::pair<dev_t, ino_t>;

// The device and inode that tell a folder apart however it is named. stat follows links, so an
// excluded folder given as a link stands for its target. Nothing when stat fails.
std::optional<Identity> identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

// The f_type of the file system that holds `fd`, compared with the lists above; nothing when
// fstatfs fails.
std::optional<unsigned long> fileSystemType(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return std::nullopt;
    return static_cast<unsigned long>(info.f_type);
}

// A three-letter type is the path's last three characters, with or without a dot before them
// (so "notajpg" is a jpg). A type of another length has to be the whole extension: "c" must not
// find every name that ends in a c.
bool typeMatches(std::string_view path, const std::vector<std::string>& entries) {
    // No entries stands for "all extensions" (typeEntries returns an empty list for it), so every
    // file passes.
    if (entries.empty()) return true;
    return std::any_of(entries.begin(), entries.end(), [path](const std::string& entry) {
        // The single empty entry that typeEntries makes for a text with no entries never matches,
        // so such a search finds nothing.
        if (entry.empty()) return false;
        if (entry.size() == 3) return endsWithNoCase(path, entry);
        // For the entry "jpeg", "photo.JPEG" matches because the character before the last four is
        // a dot. "ajpeg" fails because there is no dot there.
        return path.size() > entry.size() && path[path.size() - entry.size() - 1] == '.' &&
               endsWithNoCase(path, entry);
    });
}

// The day is taken in local time, so the file counts for the local calendar day of its change. A
// time that localtime_r cannot convert fails the test.
bool dateMatches(time_t modified, const SearchCriteria& criteria) {
    std::tm local{};
    if (!::localtime_r(&modified, &local)) return false;
    const SearchDate date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return criteria.from <= date && date <= criteria.to;
}

// Sizes are whole kilobytes rounded down: 0 and 1023 bytes are 0 KB, and 2047 bytes is 1 KB. So
// AtLeast 1 takes a file of 1024 bytes but not one of 1023.
bool sizeMatches(off_t bytes, const SearchCriteria& criteria) {
    const int64_t kb = bytes < 1024 ? 0 : static_cast<int64_t>(bytes) / 1024;
    return criteria.sizeMode == SizeMode::AtLeast ? kb >= criteria.sizeKb : kb <= criteria.sizeKb;
}

struct FolderListing {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// Holds the state both passes share: excluded and visited folder identities, the vault's identity
// and folder, and the verdict for each device.
class SearchWalk {
public:
    SearchWalk(const SearchCriteria& criteria, const std::string& vaultPath, const SearchTick& tick,
               SearchResult& result)
        : criteria_(criteria), types_(typeEntries(criteria.fileTypes)), tick_(tick), result_(result) {
        // An excluded folder that cannot be stat'ed is dropped, since it has no identity to
        // compare with.
        for (const std::string& folder : criteria.excludedFolders)
            if (const auto identity = identityOf(folder)) excluded_.insert(*identity);
        if (!vaultPath.empty()) {
            vault_ = identityOf(vaultPath);
            const std::string folder(folderPart(vaultPath));
            // A vault path with no folder part lies in the current folder, hence ".". The journal
            // sits beside the vault under its name plus "-journal".
            vaultFolder_ = identityOf(folder.empty() ? "." : folder);
            journalName_ = std::string(fileNamePart(vaultPath)) + "-journal";
        }
        // Only the date and size filters need stat data; without them, a file is judged by
        // readdir's type alone.
        statNeeded_ = criteria.dateFilter || criteria.sizeFilter;
    }

    // Counts the folders below the start folder that the search would enter.
    size_t count() {
        size_t folders = 0;
        // The start folder itself is not counted, only the folders below it that open() lets in.
        const auto top = open(criteria_.startFolder, true, SearchPhase::Counting);
        if (!top) return 0;
        // Reversed so that popping from the back takes the folders in listing order.
        std::vector<std::string> pending = reversed(list(*top, criteria_.startFolder, false).folders);
        while (!pending.empty() && !result_.cancelled) {
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            const auto opened = open(folder, false, SearchPhase::Counting);
            if (!opened) continue;
            ++folders;
            // While counting, the total passed is 0. A true from the tick stops the count and,
            // through cancelled, the search too.
            if (tick_ && tick_(SearchPhase::Counting, folders, 0)) result_.cancelled = true;
            std::vector<std::string> below = list(*opened, folder, false).folders;
            pending.insert(pending.end(), std::make_move_iterator(below.rbegin()), std::make_move_iterator(below.rend()));
        }
        // count() marked every folder it entered as visited; clearing the set lets search() enter
        // them again.
        visited_.clear();
        return folders;
    }

    void search(size_t total) {
        const auto top = open(criteria_.startFolder, true, SearchPhase::Processing);
        if (!top) return;
        // The start folder's files are listed now but appended last, after every subfolder's.
        FolderListing start = list(*top, criteria_.startFolder, true);
        std::vector<std::string> pending = reversed(start.folders);
        size_t folders = 0;
        while (!pending.empty() && !result_.cancelled) {
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            const auto opened = open(folder, false, SearchPhase::Processing);
            if (!opened) continue;
            ++folders;
            if (tick_ && tick_(SearchPhase::Processing, folders, total)) {
                // list() was not called for this folder, so its descriptor has to be closed here.
                result_.cancelled = true;
                ::close(opened->fd);
                break;
            }
            FolderListing listing = list(*opened, folder, true);
            std::move(listing.files.begin(), listing.files.end(), std::back_inserter(result_.files));
            pending.insert(pending.end(), std::make_move_iterator(listing.folders.rbegin()),
                           std::make_move_iterator(listing.folders.rend()));
        }
        // A cancelled search keeps none of the start folder's files; fileSearch clears the rest.
        if (result_.cancelled) return;
        std::move(start.files.begin(), start.files.end(), std::back_inserter(result_.files));
    }

private:
    struct OpenFolder {
        int fd;
        Identity identity;
    };

    static std::vector<std::string> reversed(std::vector<std::string> folders) {
        std::reverse(folders.begin(), folders.end());
        return folders;
    }

    // The folder opened for listing, or nothing when it is not to be entered. Only the start
    // folder may be reached through a link: the user chose it.
    std::optional<OpenFolder> open(const std::string& folder, bool start, SearchPhase phase) {
        // With O_NOFOLLOW, opening a link fails with ELOOP, and a path that is now a plain file
        // fails with ENOTDIR; neither is reported.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (start ? 0 : O_NOFOLLOW));
        if (fd < 0) {
            // A folder that became a link since it was listed is passed over without a word.
            if (errno != ELOOP && errno != ENOTDIR && phase == SearchPhase::Processing)
                result_.unreadable.push_back({folder, errno});
            return std::nullopt;
        }
        struct stat info {};
        bool enter = ::fstat(fd, &info) == 0;
        const Identity identity{info.st_dev, info.st_ino};
        // The start folder is entered even when it is excluded; the check applies only below it.
        if (enter && !start) enter = !excluded_.contains(identity);
        // A second path to a folder already entered, such as a bind mount, is refused here, which
        // also keeps the walk out of loops.
        if (enter) enter = visited_.insert(identity).second;
        // The visited mark is set before this test, so a folder refused for its file system still
        // counts as visited.
        if (enter) enter = fileSystemAllowed(fd, start, info.st_dev);
        if (!enter) {
            ::close(fd);
            return std::nullopt;
        }
        return OpenFolder{fd, identity};
    }

    // One fstatfs per file system, not per folder.
    bool fileSystemAllowed(int fd, bool start, dev_t device) {
        // The verdict is cached per device number, so later folders on the same device skip
        // fstatfs.
        if (const auto known = deviceAllowed_.find(device); known != deviceAllowed_.end()) return known->second;
        const std::optional<unsigned long> type = fileSystemType(fd);
        bool allowed = true;
        // A type that fstatfs cannot report is allowed.
        if (type && among(kPseudoFileSystems, *type)) allowed = false;
        if (type && among(kRemoteFileSystems, *type)) {
            // A remote start folder was chosen by the user, so remote file systems stay allowed
            // for the whole walk; otherwise every remote device is refused. This holds because the
            // start folder is always opened first.
            if (start) startRemote_ = true;
            allowed = startRemote_;
        }
        deviceAllowed_.emplace(device, allowed);
        return allowed;
    }

    // Lists the folder and closes it. Subfolders always; matching files with `takeFiles`.
    FolderListing list(const OpenFolder& opened, const std::string& folder, bool takeFiles) {
        FolderListing listing;
        const int fd = opened.fd;
        // fdopendir takes over the descriptor, and closedir below closes it. On failure it is
        // closed by hand.
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            if (takeFiles) result_.unreadable.push_back({folder, errno});
            ::close(fd);
            return listing;
        }
        const std::string prefix = withTrailingSeparator(folder);
        // The vault is recognised by inode number only on its own device, and the journal by name
        // only in the vault's folder.
        const bool vaultDevice = vault_ && opened.identity.first == vault_->first;
        const bool vaultFolder = vaultFolder_ && opened.identity == *vaultFolder_;
        for (;;) {
            // errno is cleared so that a null from readdir can be told apart: end of listing
            // leaves it 0, a read error sets it.
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0 && takeFiles) result_.unreadable.push_back({folder, errno});
                break;
            }
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            unsigned char type = entry->d_type;
            struct stat info {};
            bool haveInfo = false;
            // Some file systems report no d_type. Then fstatat, without following links, decides,
            // and an entry that has vanished is skipped.
            if (type == DT_UNKNOWN) {
                if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
                haveInfo = true;
                // Links and other kinds become DT_UNKNOWN, so they are neither entered nor taken.
                type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                // Subfolders are listed even when takeFiles is false, so that counting can
                // descend.
                listing.folders.push_back(prefix + name);
                continue;
            }
            if (type != DT_REG || !takeFiles) continue;
            std::string path = prefix + name;
            if (!typeMatches(path, types_)) continue;
            // The name filter is a case-sensitive substring test on the whole path, folder part
            // included.
            if (criteria_.nameFilter && path.find(criteria_.nameText) == std::string::npos) continue;
            if ((vaultDevice && entry->d_ino == vault_->second) || (vaultFolder && journalName_ == name)) continue;
            if (statNeeded_ && !haveInfo) haveInfo = ::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
            // The entry may have been replaced by something that is not a regular file since
            // readdir reported it.
            if (haveInfo && !S_ISREG(info.st_mode)) continue;
            // A file gone since it was listed passes the size test and fails the date test.
            if (criteria_.dateFilter && !(haveInfo && dateMatches(info.st_mtime, criteria_))) continue;
            // When stat failed, the size test is skipped and the file is taken.
            if (criteria_.sizeFilter && haveInfo && !sizeMatches(info.st_size, criteria_)) continue;
            listing.files.push_back(std::move(path));
        }
        ::closedir(dir);
        return listing;
    }

    const SearchCriteria& criteria_;
    const std::vector<std::string> types_;
    const SearchTick& tick_;
    SearchResult& result_;
    std::set<Identity> excluded_;
    std::set<Identity> visited_;
    std::optional<Identity> vault_;
    std::optional<Identity> vaultFolder_;
    std::string journalName_;
    std::map<dev_t, bool> deviceAllowed_;
    bool startRemote_ = false;
    bool statNeeded_ = false;
};

}  // namespace

// Splits the text at commas and lower-cases each piece, dropping empty pieces: "jpg,,PNG," gives
// "jpg" and "png". Spaces are kept, so " png" is an entry that begins with a space.
std::vector<std::string> typeEntries(std::string_view fileTypes) {
    std::vector<std::string> entries;
    if (fileTypes == kAllExtensions) return entries;
    size_t at = 0;
    // The bound is <= so that the piece after the last comma is reached. For "a,b", at moves 0, 2,
    // 4, and the loop ends.
    while (at <= fileTypes.size()) {
        const size_t comma = std::min(fileTypes.find(',', at), fileTypes.size());
        if (comma > at) entries.push_back(asciiLower(fileTypes.substr(at, comma - at)));
        at = comma + 1;
    }
    // A text with no entry at all matches nothing rather than everything.
    if (entries.empty()) entries.emplace_back();
    return entries;
}

SearchResult fileSearch(const SearchCriteria& criteria, const std::string& vaultPath, const SearchTick& tick) {
    SearchResult result;
    SearchWalk walk(criteria, vaultPath, tick, result);
    // A fast search skips the counting pass and reports a total of 0.
    const size_t total = criteria.fast ? 0 : walk.count();
    if (!result.cancelled) walk.search(total);
    // A cancel in either pass leaves no files, but the unreadable folders noted so far remain.
    if (result.cancelled) result.files.clear();
    return result;
}

}  // namespace arkelon
