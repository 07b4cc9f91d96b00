/*
 * Creates a desktop shortcut to one item revision and runs the launch that such a shortcut starts.
 * Creating asks for a description and writes a parameter file into the data folder holding the
 * absolute vault path, the item name and the revision. It then writes a desktop launcher that
 * starts the program with that file and carries this program's marker. Every path placed in either
 * file is vetted first, and a launcher without the marker is replaced only if the user agrees.
 * Launching reads the parameter file back, refuses incomplete or secure-vault parameters, hands
 * the item to the shortcut launch with a wait callback, and opens the result.
 */
#include "app/item_shortcut.h"

#include <span>

#include "app/associated_app.h"
#include "core/common/absolute_path.h"
#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/ops/desktop_entry.h"
#include "core/ops/item_shortcut.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"
#include "core/store/statement.h"

namespace arkelon {

namespace {

void cannotCreate(Prompts& prompts, const std::string& fileName, const std::string& why) {
    // The reason goes on its own line only when there is one; an empty reason leaves just the
    // headline.
    showError(prompts, "Unable to create shortcut for: " + fileName + "." + (why.empty() ? "" : "\n" + why));
}

// The first field that a parameter file or a launcher cannot carry, as the user is told it.
std::string unsafeField(const std::vector<std::string>& fields) {
    // Fields are checked in the order given and the first non-empty refusal wins; an empty result
    // means all passed.
    for (const std::string& field : fields)
        if (std::string why = launcherRefusal(field); !why.empty()) return why;
    return {};
}

bool writeParameterFile(const std::string& path, const ShortcutFile& shortcut, std::string& why) {
    const std::string text = shortcutFileText(shortcut);
    // The text goes out as raw bytes; a non-zero error code becomes the reason.
    const int error =
        writeFileOut(path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    if (error != 0) why = systemErrorText(error);
    return error == 0;
}

bool writeDesktopLauncher(const ShortcutPlace& place, Prompts& prompts, const std::string& description,
                          const std::string& parameterPath) {
    const std::string fileName = description + ".desktop";
    const std::string path = withTrailingSeparator(place.desktopFolder) + fileName;
    const DesktopEntry entry{description,
                             "Arkelon Item Shortcut",
                             {place.programPath, parameterPath},
                             place.folders.program(),
                             place.iconPath,
                             std::string(kItemShortcutMarker)};
    // The first attempt never overwrites a launcher lacking the marker; only after the user agrees
    // is it written with replacing allowed. Declining returns false with no error shown.
    LauncherResult result = writeLauncher(path, entry, false);
    if (result.write == LauncherWrite::Foreign) {
        if (!askYesNo(prompts, fileName + " on your desktop was not made by Arkelon.     \n"
                                          "Do you want to replace it?     "))
            return false;
        result = writeLauncher(path, entry, true);
    }
    // Any outcome other than Written, including a second attempt that still fails, is reported
    // with the launcher's reason.
    if (result.write == LauncherWrite::Written) return true;
    cannotCreate(prompts, fileName, result.reason);
    return false;
}

}  // namespace

bool createItemShortcut(const ShortcutPlace& place, Prompts& prompts, const std::string& vaultPath, bool secure,
                        const std::string& rowKey) {
    if (secure)
        showInformation(prompts,
                        "Please remember NOT to encrypt your vault.     \n"
                        "Item Shortcuts are not allowed to access secure vaults.     ");
    // The key is split at its last bar, so "/home/u/a.txt|3" gives item "/home/u/a.txt" and
    // revision "3"; a key without a bar ends silently.
    const size_t bar = rowKey.rfind('|');
    if (bar == std::string::npos) return false;
    const auto entered = prompts.enterText({"Shortcut Description", TextEntryMode::Description, {}});
    if (!entered) return false;
    const std::string& description = entered->text;
    const std::string datName = description + ".dat";
    const std::string datPath = place.folders.dataFile(datName);
    // The vault path is made absolute, so the stored path does not depend on the current
    // directory.
    const ShortcutFile shortcut{absolutePath(vaultPath), rowKey.substr(0, bar), rowKey.substr(bar + 1)};

    if (const std::string why = unsafeField({datPath, shortcut.vault, shortcut.file}); !why.empty()) {
        cannotCreate(prompts, datName, why);
        return false;
    }
    if (std::string why; !writeParameterFile(datPath, shortcut, why)) {
        cannotCreate(prompts, datName, why);
        return false;
    }
    // These launcher fields are checked after the parameter file is written, so a refusal here
    // leaves that file in the data folder.
    if (const std::string why = unsafeField({place.programPath, place.iconPath, place.desktopFolder}); !why.empty()) {
        cannotCreate(prompts, description + ".desktop", why);
        return false;
    }
    if (!writeDesktopLauncher(place, prompts, description, datPath)) return false;
    showInformation(prompts, "Shortcut on your desktop was created successfully.     ");
    return true;
}

bool launchItemShortcut(const std::string& parameterFile, const ProgramFolders& folders,
                        const std::vector<std::string>& filters, const ShortcutLaunchServices& services) {
    Prompts& prompts = services.prompts;
    int error = 0;
    const auto shortcut = readShortcutFile(parameterFile, error);
    if (!shortcut) {
        showError(prompts, systemErrorText(error));
        return false;
    }
    if (shortcut->vault.empty() || shortcut->file.empty() || shortcut->revision.empty()) {
        showError(prompts, "Shortcuts parameters are not valid.      ");
        return false;
    }
    // A vault path ending in .ddbs, compared ignoring case, is refused outright.
    if (endsWithNoCase(shortcut->vault, ".ddbs")) {
        showError(prompts, "Item Shortcuts are not allowed to access secure vaults.     ");
        return false;
    }
    Progress& progress = services.progress;
    // The callback captures the progress service and the parsed file by reference, and both
    // outlive the launch call. It shows the vault-in-use headline while waiting and clears the
    // status afterwards.
    const VaultWait wait{services.busyWait, [&progress, &shortcut](bool waiting) {
                             progress.setStatus(waiting ? vaultInUseReason(shortcut->vault).headline +
                                                              " Waiting for it - Please wait..."
                                                        : std::string());
                             progress.setWaitCursor(waiting);
                             progress.repaint();
                         }};
    const ShortcutLaunch launch = launchShortcutItem(*shortcut, folders, filters, wait);
    // Written and Unchanged both count as success and return whether the application started.
    // NotOpened returns with no message here. The other outcomes fall through to one error giving
    // the reason and each sync problem on its own line.
    switch (launch.write) {
        case LaunchWrite::NotOpened: return false;
        case LaunchWrite::Written:
        case LaunchWrite::Unchanged:
            showInformation(prompts, "File was extracted successfully.     \nLocation: " + shortcut->file);
            return openWithAssociatedApp(services.apps, prompts, shortcut->file);
        case LaunchWrite::Diverged:
        case LaunchWrite::Failed:
        case LaunchWrite::VaultInUse: break;
    }
    std::string text = "Unable to extract: " + shortName(shortcut->file) + ".";
    if (!launch.reason.empty()) text += "\n" + launch.reason;
    for (const std::string& problem : launch.syncProblems) text += "\n" + problem;
    showError(prompts, text);
    return false;
}

}  // namespace arkelon
