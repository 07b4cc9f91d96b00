#pragma once
// Desktop launchers: one quoting rule for their fields and one writer that replaces a file
// only through a rename, so that a desktop never shows a half-written launcher.
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

struct DesktopEntry {
    std::string name;
    std::string comment;
    std::vector<std::string> command;  // program and arguments, each passed exactly
    std::string folder;                // the working folder
    std::string icon;
    std::string marker;  // a key of our own, e.g. "X-Arkelon-ItemShortcut", set to true
    // Set only for menu entries; defaulted so that a launcher needs none of them.
    std::string fieldCode = {};   // appended to Exec unquoted, as "%f"; empty for none
    std::string mimeTypes = {};   // the MimeType value; empty for none
    std::string categories = {};  // the Categories value; empty for none
};

// Empty when `text` can stand in a launcher field; otherwise what cannot. Control characters
// end or break a line, and a '%' in a path makes the desktop refuse the whole launcher.
std::string launcherRefusal(std::string_view text);

// One argument of the Exec key: quoted, with the quoting's own escapes, then written as a
// desktop string.
std::string execArgument(std::string_view argument);

// The whole [Desktop Entry] group.
std::string desktopEntryText(const DesktopEntry& entry);

enum class LauncherWrite { Written, Foreign, Failed };

struct LauncherResult {
    LauncherWrite write = LauncherWrite::Failed;
    std::string reason;  // "Error: ..." when it failed
};

// True when `path` is a launcher that carries `marker` set to true.
bool carriesMarker(const std::string& path, std::string_view marker);

// Writes `entry` to `path` with mode 0755, making the folder when it is missing. A file
// already there that does not carry the entry's marker is Foreign and left alone unless
// `replaceForeign`.
LauncherResult writeLauncher(const std::string& path, const DesktopEntry& entry, bool replaceForeign);

}  // namespace arkelon
