/*
 * Builds the text of a [Desktop Entry] group and writes it as an executable launcher. Free-text
 * values go through desktopString, which doubles backslashes. Exec arguments are first
 * double-quoted with their special characters escaped, then doubled the same way. writeLauncher
 * looks for the marker line before overwriting an existing file, writes through writeFileOut, then
 * sets mode 0755.
 */
#include "core/ops/desktop_entry.h"

#include <sys/stat.h>

#include <cerrno>
#include <span>

#include "core/common/file_write_out.h"
#include "core/common/reason.h"
#include "core/settings/settings_file.h"

namespace arkelon {

namespace {

// Backslashes doubled: every value of a desktop entry is read as a string with escapes.
std::string desktopString(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::string launcherRefusal(std::string_view text) {
    for (const char c : text) {
        if (c == '%') return "The character % cannot be used in a desktop shortcut.";
        // The cast makes bytes of 0x80 and up pass, even where char is signed; only bytes below
        // 0x20 and DEL are refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "Control characters cannot be used in a desktop shortcut.";
    }
    return {};
}

std::string execArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // Example: the argument a"b is quoted as "a\"b", and desktopString then makes it "a\\"b",
    // which the desktop reads back as the quoted form.
    return desktopString(quoted);
}

std::string desktopEntryText(const DesktopEntry& entry) {
    std::string exec;
    for (const std::string& argument : entry.command) exec += (exec.empty() ? "" : " ") + execArgument(argument);
    // The field code stays unquoted so that the desktop can replace it.
    if (!entry.fieldCode.empty()) exec += " " + entry.fieldCode;
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + desktopString(entry.name) +
                       "\nComment=" + desktopString(entry.comment) + "\nExec=" + exec +
                       "\nPath=" + desktopString(entry.folder) + "\nIcon=" + desktopString(entry.icon) +
                       "\nTerminal=false\n";
    if (!entry.mimeTypes.empty()) text += "MimeType=" + entry.mimeTypes + "\n";
    if (!entry.categories.empty()) text += "Categories=" + entry.categories + "\n";
    // The marker comes last as key=true, the exact whole line carriesMarker looks for.
    return text + entry.marker + "=true\n";
}

bool carriesMarker(const std::string& path, std::string_view marker) {
    const auto file = SettingsFile::read(path, kWholeLines);
    if (!file) return false;
    const std::string wanted = std::string(marker) + "=true";
    for (const std::string& line : file->lines())
        if (line == wanted) return true;
    return false;
}

LauncherResult writeLauncher(const std::string& path, const DesktopEntry& entry, bool replaceForeign) {
    struct stat info {};
    // With replaceForeign false, anything lstat finds at the path, even a dangling link, is kept
    // unless it carries the marker line.
    if (!replaceForeign && ::lstat(path.c_str(), &info) == 0 && !carriesMarker(path, entry.marker))
        return {LauncherWrite::Foreign, {}};
    const std::string text = desktopEntryText(entry);
    const auto bytes = std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (const int error = writeFileOut(path, bytes, MissingFolders::Create))
        return {LauncherWrite::Failed, systemErrorText(error)};
    // Desktops start only launchers that are executable.
    if (::chmod(path.c_str(), 0755) != 0) return {LauncherWrite::Failed, systemErrorText(errno)};
    return {LauncherWrite::Written, {}};
}

}  // namespace arkelon
