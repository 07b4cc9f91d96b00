#pragma once
// Which folders may hold an installation, and which may be cleaned up: never the root or the
// home folder itself, never a folder of the user's own files.
#include <string>

namespace arkelon {

// ~/.local/lib/arkelon/, where `cmake --install --prefix ~/.local` puts the programs too.
std::string defaultInstallFolder(const std::string& home);

struct FolderChoice {
    std::string folder;   // with a trailing separator; empty when refused
    std::string refusal;  // why not, one sentence for the user
};

// The folder an installation chosen at `chosen` goes into: the folder itself when it is
// missing, empty or an earlier installation, else its subfolder Arkelon/, so that removing
// the installation can never take files that were there before.
FolderChoice installFolderFor(const std::string& chosen, const std::string& home);

// Empty when `folder` is an installation of this user that the cleanup may remove; otherwise
// why not. A link is never taken for the folder it points at.
std::string cleanupRefusal(const std::string& folder, const std::string& home);

}  // namespace arkelon
