/*
 * Works out which file a conversion reads, which it writes, and how a symbolic link named by the
 * user moves afterwards. A path that is not a link converts itself. A link is resolved with
 * realpath, and the resolved file is converted when its name has the expected ending. moveLink
 * later creates a link under the converted name and removes the old link.
 */
#include "core/crypto/conversion_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "core/common/path_rules.h"
#include "core/common/reason.h"

namespace arkelon {

namespace {

bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string resolved(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    // When realpath fails, as on a dangling link, the path is returned unchanged.
    return real ? std::string(real.get()) : path;
}

// ToSecure appends "s" ("v.ddb" to "v.ddbs"); ToPlain drops the last character ("v.ddbs" to
// "v.ddb"); InPlace keeps the name.
std::string converted(const std::string& path, Conversion conversion) {
    switch (conversion) {
        case Conversion::ToSecure: return path + "s";
        case Conversion::ToPlain: return path.substr(0, path.size() - 1);
        case Conversion::InPlace: break;
    }
    return path;
}

}  // namespace

std::variant<ConversionNames, Reason> conversionNames(const std::string& path, Conversion conversion) {
    if (!isLink(path)) return ConversionNames{path, converted(path, conversion), {}, {}};
    const std::string source = resolved(path);
    if (conversion == Conversion::InPlace) return ConversionNames{source, source, {}, {}};
    const std::string_view ending = conversion == Conversion::ToSecure ? ".ddb" : ".ddbs";
    // The resolved file's ending is checked, since that file is the one renamed.
    if (!endsWithNoCase(source, ending))
        return Reason{path + " is a link to " + source + ", which can not be converted: its name does not end in " +
                          std::string(ending) + ".",
                      {}};
    return ConversionNames{source, converted(source, conversion), path, converted(path, conversion)};
}

std::optional<Reason> moveLink(const ConversionNames& names) {
    if (names.link.empty()) return std::nullopt;
    // The old link is removed only once the new one exists, so a failure leaves the user's link in
    // place while the note names the converted file.
    if (::symlink(names.target.c_str(), names.newLink.c_str()) == 0) {
        ::unlink(names.link.c_str());
        return std::nullopt;
    }
    return Reason{"The converted vault is " + names.target + ".\n" + names.link +
                      " is a link to the file it was made from, which is gone: " + systemErrorText(errno),
                  {}};
}

}  // namespace arkelon
