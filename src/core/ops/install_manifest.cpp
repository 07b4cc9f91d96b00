#include "core/ops/install_manifest.h"

#include <span>

#include "core/common/file_bytes.h"
#include "core/common/file_write_out.h"

namespace arkelon {

namespace {

constexpr std::string_view kHeading = "Arkelon installation\n";
constexpr std::string_view kInside = "file ";
constexpr std::string_view kOutside = "outside ";

bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

std::string manifestText(const InstallManifest& manifest) {
    std::string text(kHeading);
    for (const std::string& name : manifest.inside) text += std::string(kInside) + name + "\n";
    for (const std::string& path : manifest.outside) text += std::string(kOutside) + path + "\n";
    return text;
}

std::optional<InstallManifest> parseManifest(const std::string& text) {
    if (!text.starts_with(kHeading)) return std::nullopt;
    InstallManifest manifest;
    std::string_view rest = std::string_view(text).substr(kHeading.size());
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        if (line.starts_with(kInside) && plainName(line.substr(kInside.size())))
            manifest.inside.emplace_back(line.substr(kInside.size()));
        else if (line.starts_with(kOutside) && line.substr(kOutside.size()).starts_with('/') &&
                 line.find("/../") == std::string_view::npos)
            manifest.outside.emplace_back(line.substr(kOutside.size()));
    }
    return manifest;
}

std::optional<InstallManifest> readManifest(const std::string& folder) {
    const auto text = readFileText(folder + kManifestName);
    if (!text) return std::nullopt;
    return parseManifest(*text);
}

int writeManifest(const std::string& folder, const InstallManifest& manifest) {
    const std::string text = manifestText(manifest);
    return writeFileOut(folder + kManifestName,
                        std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace arkelon
