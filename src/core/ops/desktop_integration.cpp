/*
 * Installs the program into the user's desktop under the XDG data and config folders. It writes
 * menu and uninstall launchers, a menu directory entry, a merged menu file, the icon and the vault
 * MIME types, plus an optional launcher on the desktop. A Writer records in IntegrationResult each
 * file written and each folder it made, keeping only the first failure while the later writes
 * still run. removeWrittenFiles and removeEmptyMadeFolders take those lists back apart. Files must
 * go first, since rmdir removes only empty folders.
 */
#include "core/ops/desktop_integration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "core/common/file_bytes.h"
#include "core/common/file_write_out.h"
#include "core/common/make_folders.h"
#include "core/common/reason.h"
#include "core/ops/desktop_entry.h"
#include "core/ports/desktop_caches.h"
#include "core/settings/program_folders.h"

namespace arkelon {

namespace {

// These paths are relative to the data home, except kMenuFile, which is relative to the config
// home, and kDesktopLauncher, which is relative to the desktop folder.
constexpr std::string_view kMenuEntry = "applications/arkelon-arkelon.desktop";
constexpr std::string_view kUninstallEntry = "applications/arkelon-uninstall.desktop";
constexpr std::string_view kDirectoryEntry = "desktop-directories/arkelon-arkelon.directory";
constexpr std::string_view kMenuFile = "menus/applications-merged/arkelon-arkelon.menu";
constexpr std::string_view kIconFile = "icons/hicolor/128x128/apps/arkelon.png";
constexpr std::string_view kMimeFile = "mime/packages/arkelon-vault.xml";
constexpr std::string_view kDesktopLauncher = "arkelon-arkelon.desktop";

// A registered main category lets every menu place the entries; the merged menu below keeps them
// out of that category's menu, so that they show once, in the Arkelon submenu.
constexpr std::string_view kCategories = "Office;X-Arkelon;";

constexpr std::string_view kDirectoryText =
    "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=Arkelon\nIcon=arkelon\n";

// The Filename and Directory values must match the last parts of kMenuEntry, kUninstallEntry and
// kDirectoryEntry.
constexpr std::string_view kMenuText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Menu>\n"
    "  <Name>Applications</Name>\n"
    "  <Menu>\n"
    "    <Name>Arkelon</Name>\n"
    "    <Directory>arkelon-arkelon.directory</Directory>\n"
    "    <Include>\n"
    "      <Filename>arkelon-arkelon.desktop</Filename>\n"
    "      <Filename>arkelon-uninstall.desktop</Filename>\n"
    "    </Include>\n"
    "  </Menu>\n"
    "  <Menu>\n"
    "    <Name>Office</Name>\n"
    "    <Exclude>\n"
    "      <Filename>arkelon-arkelon.desktop</Filename>\n"
    "      <Filename>arkelon-uninstall.desktop</Filename>\n"
    "    </Exclude>\n"
    "  </Menu>\n"
    "</Menu>\n";

// The plain vault type is a subclass of the SQLite type and matched by *.ddb; the secure type has
// no parent type and is matched by *.ddbs.
constexpr std::string_view kMimeText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-arkelon-vault\">\n"
    "    <comment>Arkelon vault</comment>\n"
    "    <sub-class-of type=\"application/vnd.sqlite3\"/>\n"
    "    <icon name=\"arkelon\"/>\n"
    "    <glob pattern=\"*.ddb\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"application/x-arkelon-secure-vault\">\n"
    "    <comment>Arkelon secure vault</comment>\n"
    "    <icon name=\"arkelon\"/>\n"
    "    <glob pattern=\"*.ddbs\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

class Writer {
public:
    explicit Writer(IntegrationResult& result) : result_(result) {}

    void text(const std::string& path, std::string_view text) {
        makeFoldersFor(path);
        note(path, writeFileOut(path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()),
                                MissingFolders::Create));
    }
    void launcher(const std::string& path, const DesktopEntry& entry) {
        makeFoldersFor(path);
        // replaceForeign is true here, so a file already at this path is overwritten whether or
        // not it carries the marker.
        const LauncherResult written = writeLauncher(path, entry, true);
        if (written.write == LauncherWrite::Written)
            result_.written.push_back(path);
        else if (result_.failure.empty())
            result_.failure = path + ": " + written.reason;
    }
    void copy(const std::string& from, const std::string& path) {
        const auto bytes = readFileText(from);
        if (!bytes) {
            // A missing source records a failure only; nothing is written at the destination.
            if (result_.failure.empty()) result_.failure = from + " is missing.";
            return;
        }
        text(path, *bytes);
    }

private:
    // Made here rather than by the writes, so that removal can take away what was made.
    void makeFoldersFor(const std::string& path) {
        // The folders makeFolders reports as made are added to madeFolders, even when the write
        // that follows fails.
        const std::vector<std::string> made = makeFolders(path.substr(0, path.rfind('/')));
        result_.madeFolders.insert(result_.madeFolders.end(), made.begin(), made.end());
    }
    void note(const std::string& path, int error) {
        if (error == 0)
            result_.written.push_back(path);
        else if (result_.failure.empty())
            result_.failure = path + ": " + systemErrorText(error);
    }
    IntegrationResult& result_;
};

}  // namespace

DesktopEntry programMenuEntry(const std::string& installFolder) {
    // The program path is installFolder plus "Arkelon", so installFolder has to end in '/'. The
    // same entry serves the menu and the desktop launcher.
    return {"Arkelon", "Keep copies of your documents in a vault", {installFolder + "Arkelon"}, installFolder, "arkelon", kInstallMarker,
            // Only plain vaults: the program refuses a secure vault on its command line.
            "%f",      std::string(kVaultMimeType) + ";", std::string(kCategories)};
}

std::string vaultMimeText() { return std::string(kMimeText); }

DesktopPlaces desktopPlacesFromEnvironment(const std::string& desktop) {
    // Example: a desktop of "/x/Desktop" becomes "/x/Desktop/"; an empty one stays empty, which
    // turns the desktop launcher off below.
    return {userBaseFolder("XDG_DATA_HOME", ".local/share/"), userBaseFolder("XDG_CONFIG_HOME", ".config/"),
            desktop.empty() || desktop.ends_with('/') ? desktop : desktop + "/"};
}

IntegrationResult writeDesktopIntegration(const std::string& installFolder, const DesktopPlaces& places,
                                          bool desktopLauncher, DesktopCaches& caches) {
    IntegrationResult result;
    Writer write(result);
    const std::string& data = places.dataHome;
    // Each write runs even after an earlier failure, so the result lists everything that was
    // written, for a later removal.
    write.launcher(data + std::string(kMenuEntry), programMenuEntry(installFolder));
    write.launcher(data + std::string(kUninstallEntry),
                   {"Uninstall Arkelon", "Remove Arkelon from this computer", {installFolder + "uninstall"},
                    installFolder, "arkelon", kInstallMarker, {}, {}, std::string(kCategories)});
    write.text(data + std::string(kDirectoryEntry), kDirectoryText);
    write.text(places.configHome + std::string(kMenuFile), kMenuText);
    // The icon's bytes are read from the install folder and written through the same path as the
    // text files.
    write.copy(installFolder + "arkelon.png", data + std::string(kIconFile));
    write.text(data + std::string(kMimeFile), kMimeText);
    if (desktopLauncher && !places.desktop.empty())
        write.launcher(places.desktop + std::string(kDesktopLauncher), programMenuEntry(installFolder));
    caches.refresh(data);
    return result;
}

void removeEmptyMadeFolders(std::vector<std::string> folders) {
    // Longest path first puts each folder before its parents, so a parent is tried only after the
    // folders made inside it. rmdir leaves any folder that is still not empty.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : folders) ::rmdir(folder.c_str());
}

void removeWrittenFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat info {};
        // Only regular files and links are unlinked. lstat keeps a link from being followed, so
        // the link goes and its target stays.
        if (::lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            ::unlink(path.c_str());
    }
}

}  // namespace arkelon
