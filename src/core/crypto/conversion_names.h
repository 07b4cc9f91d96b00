#pragma once
// The files of a conversion between a plain vault (.ddb) and a secure one (.ddbs). The file
// itself is converted, wherever a symbolic link to it lies, so no plaintext stays behind a
// link; the link then moves along to the converted file's name, as the file does.
#include <optional>
#include <string>
#include <variant>

#include "core/common/reason.h"

namespace arkelon {

// In place: the file keeps its name and is rewritten where it lies, so a link to it stays.
enum class Conversion { ToSecure, ToPlain, InPlace };

struct ConversionNames {
    std::string source;   // the file converted, links resolved
    std::string target;   // the file it becomes
    std::string link;     // the link named by the user; empty when that was the file itself
    std::string newLink;  // the link's name afterwards
};

// The names for converting the vault at `path`, or why not: a link to a file whose name does
// not end in ".ddb" (".ddbs" for the way back) is refused.
std::variant<ConversionNames, Reason> conversionNames(const std::string& path, Conversion conversion);

// After a conversion: replaces the link by one under its new name that leads to the
// converted file. When the link can not follow, the note that tells the converted file's name.
std::optional<Reason> moveLink(const ConversionNames& names);

}  // namespace arkelon
