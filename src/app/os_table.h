#pragma once
// Which operating systems the program accepts, as a pure table over the version record.
#include <optional>
#include <string>

#include "core/ports/system_info.h"

namespace arkelon {

// "32", "95", "98", "ME", "NT", "2000", "XP", "2003", "Vista", "Linux", or empty.
std::string osName(const std::optional<VersionRecord>& version);

bool osAccepted(const std::string& name);

}  // namespace arkelon
