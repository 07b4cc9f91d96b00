#pragma once
// What an installation put where: the files moved into the install folder and every file made
// outside it (menu entries, icon, file types). Removal takes away exactly these.
#include <optional>
#include <string>
#include <vector>

namespace arkelon {

inline constexpr const char* kManifestName = "arkelon-install.manifest";

struct InstallManifest {
    std::vector<std::string> inside;   // names directly in the install folder
    std::vector<std::string> outside;  // absolute paths
    std::vector<std::string> folders = {};  // absolute paths of the folders the installation made
};

std::string manifestText(const InstallManifest& manifest);

// Empty when the text is no manifest of ours; names that could leave the folder and relative
// outside paths are dropped, so removal never reaches beyond what was made.
std::optional<InstallManifest> parseManifest(const std::string& text);

// The manifest of the install folder `folder` (with its trailing separator).
std::optional<InstallManifest> readManifest(const std::string& folder);
// 0 or the errno of the failure.
int writeManifest(const std::string& folder, const InstallManifest& manifest);

}  // namespace arkelon
