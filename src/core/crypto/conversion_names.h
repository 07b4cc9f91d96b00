#pragma once
// The files of a conversion between a plain vault (.ddb) and a secure one (.ddbs). The file
// itself is converted, wherever a symbolic link to it lies, so no plaintext stays behind a
// link; the link then moves along to the converted file's name, as the file does.
#include <optional>
#include <string>

namespace arkelon {

class Prompts;

// In place: the file keeps its name and is rewritten where it lies, so a link to it stays.
enum class Conversion { ToSecure, ToPlain, InPlace };

struct ConversionNames {
    std::string source;   // the file converted, links resolved
    std::string target;   // the file it becomes
    std::string link;     // the link named by the user; empty when that was the file itself
    std::string newLink;  // the link's name afterwards
};

// The names for converting the vault at `path`. A link to a file whose name does not end in
// ".ddb" (".ddbs" for the way back) is refused, telling why.
std::optional<ConversionNames> conversionNames(const std::string& path, Conversion conversion, Prompts& prompts);

// After a conversion: replaces the link by one under its new name that leads to the
// converted file. Tells the converted file's name when the link can not follow, and is
// false then.
bool moveLink(const ConversionNames& names, Prompts& prompts);

}  // namespace arkelon
