#pragma once
// Which files are stored unchanged instead of zipped: 26 built-in extensions plus the
// user's own list kept in filter.ini.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

class ProgramFolders;

inline constexpr std::array<std::string_view, 26> kBuiltInFilters = {
    "rar", "zip", "tar", "cab", "gif", "jpg", "png", "gz", "7z", "lzma", "bz2", "mime", "mpeg",
    "iso", "bin", "mp3", "mp4", "vob", "ifo", "bup", "aac", "jar", "sqx", "wma", "jp2", "sol"};

// The same list as one text; user entries are refused when found anywhere inside it.
inline constexpr std::string_view kBuiltInFilterText =
    "rar,zip,tar,cab,gif,jpg,png,gz,7z,lzma,bz2,mime,mpeg,iso,bin,mp3,mp4,vob,ifo,bup,aac,jar,sqx,wma,jp2,sol";

// The text after the last "." of the short name, lowercased; empty when the name is shorter
// than 2 characters or has no ".".
std::string filterExtension(std::string_view shortName);

// True when the file is to be zipped.
bool isCompressible(std::string_view shortName, const std::vector<std::string>& userFilters);

// What is wrong with a user entry, tested in this order.
enum class FilterEntryFault { None, Length, Character, BuiltIn };

// A user entry is 2 to 4 letters or digits and does not occur inside the built-in list text.
FilterEntryFault filterEntryFault(std::string_view entry);
inline bool isAcceptedFilterEntry(std::string_view entry) { return filterEntryFault(entry) == FilterEntryFault::None; }

// filter.ini's entries that pass the entry rule, in file order.
std::vector<std::string> loadFilters(const ProgramFolders& folders);

}  // namespace arkelon
