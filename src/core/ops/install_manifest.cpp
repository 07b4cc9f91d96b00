/*
 * Writes and reads the install manifest as plain text: a fixed heading line, then one line per
 * entry with a prefix for its kind. Parsing requires the heading, then sorts each line by its
 * prefix. Lines that are unknown, or whose value fails the name or path check, are dropped without
 * error, so a damaged manifest yields fewer entries rather than none.
 */
#include "core/ops/install_manifest.h"

#include <span>

#include "core/common/file_bytes.h"
#include "core/common/file_write_out.h"

namespace arkelon {

namespace {

constexpr std::string_view kHeading = "Arkelon installation\n";
constexpr std::string_view kInside = "file ";
constexpr std::string_view kOutside = "outside ";
constexpr std::string_view kFolder = "folder ";

bool plainName(std::string_view name) {
    // A name holding '/', or being '.' or '..', could point outside the install folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool absolutePath(std::string_view path) {
    // Rejects any '..' component, as in /a/../b or /a/.., while /a/..b still passes.
    return path.starts_with('/') && path.find("/../") == std::string_view::npos && !path.ends_with("/..");
}

}  // namespace

std::string manifestText(const InstallManifest& manifest) {
    std::string text(kHeading);
    for (const std::string& name : manifest.inside) text += std::string(kInside) + name + "\n";
    for (const std::string& path : manifest.outside) text += std::string(kOutside) + path + "\n";
    for (const std::string& path : manifest.folders) text += std::string(kFolder) + path + "\n";
    return text;
}

std::optional<InstallManifest> parseManifest(const std::string& text) {
    if (!text.starts_with(kHeading)) return std::nullopt;
    InstallManifest manifest;
    std::string_view rest = std::string_view(text).substr(kHeading.size());
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        // Without a final newline, the last line runs to the end of the text and the loop ends.
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        if (line.starts_with(kInside) && plainName(line.substr(kInside.size())))
            manifest.inside.emplace_back(line.substr(kInside.size()));
        else if (line.starts_with(kOutside) && absolutePath(line.substr(kOutside.size())))
            manifest.outside.emplace_back(line.substr(kOutside.size()));
        else if (line.starts_with(kFolder) && absolutePath(line.substr(kFolder.size())))
            manifest.folders.emplace_back(line.substr(kFolder.size()));
    }
    return manifest;
}

std::optional<InstallManifest> readManifest(const std::string& folder) {
    // The folder must already end in a separator. An unreadable file gives nullopt, the same as
    // text that is no manifest.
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
