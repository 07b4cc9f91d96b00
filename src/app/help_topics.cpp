/*
 * Produces the HTML fragment of each help topic from fixed text. helpTopicFragment maps topic
 * numbers 0 to 22 to one builder each and gives an empty fragment for any other number. Some
 * builders add tables made with table and cell. Others splice in text defined elsewhere, such as
 * the default sort tail, the built-in compression filters or, for the contact topic, the version
 * line. helpTopicScrolls decides which topics get a scrollbar.
 */
#include "app/help_topics.h"

#include <initializer_list>

#include "app/item_list.h"
#include "core/pack/compression_filters.h"

namespace arkelon {

namespace {

// Cells carry their own font: pages shown in older browsers do not pass fonts into tables.
std::string cell(std::string_view text) {
    // The text goes in without escaping, so callers may pass markup. Bold black Arial at size 2
    // matches the wrapper that helpPageHtml puts around the whole fragment.
    std::string out = "<td><font color=\"black\" size=\"2\" face=\"Arial\"><b>";
    out += text;
    out += "</b></font></td>";
    return out;
}

// Each inner list becomes a row and each string a cell. There is no header styling, so the first
// row looks like the rest, and rows need not be the same length.
std::string table(std::initializer_list<std::initializer_list<std::string_view>> rows) {
    std::string out = "<table border=\"1\" bordercolor=\"black\" cellpadding=\"3\" cellspacing=\"0\">";
    for (const auto& columns : rows) {
        out += "<tr>";
        for (std::string_view text : columns) out += cell(text);
        out += "</tr>";
    }
    out += "</table>";
    return out;
}

// Topic 0 covers what vaults are for, the built-in features and the limits on whole drives and on
// files or vaults over 1GB, as paragraphs and two bullet lists.
std::string toolbox() {
    return "A vault is one file that keeps copies of your important files. Every file stored in it "
           "remembers where it came from and every revision you store.<br><br>"
           "Use vaults to:"
           "<ul>"
           "<li>store important files in one place, with compression;</li>"
           "<li>organise them by category, description and label;</li>"
           "<li>find any file instantly by its name, description, category or label;</li>"
           "<li>synchronize files between PCs: take the vault along and restore its files there;</li>"
           "<li>back up files with compression and 256-bit Blowfish encryption;</li>"
           "<li>share a vault with others instead of a zip archive.</li>"
           "</ul>"
           "Built-in features: adding files, folders and dropped files; Darar Uvid searches with "
           "VedidUvazi parallel loading; revisions; editing in place; synchronize by hand, on a "
           "schedule or from item shortcuts; import from vaults, zip and rar archives; sharing by "
           "e-mail and FTP; HTML and XML reports; change logs; CD/DVD backup; scanner and screen "
           "capture; picture view and print; virus scanning.<br><br>"
           "Do not use vaults for:"
           "<ul>"
           "<li>a whole hard drive in one vault;</li>"
           "<li>files over 1GB;</li>"
           "<li>a single vault over 1GB.</li>"
           "</ul>";
}

// Topic 1 gives the five ways to add files as a numbered list, then says what adding an unchanged
// or a changed file does.
std::string addFiles() {
    return "There are five ways to put files into the open vault:"
           "<ol>"
           "<li><u>Add</u> button: choose one or more files.</li>"
           "<li><u>Add Folder To Vault</u> (F7): a whole folder, optionally with its subfolders.</li>"
           "<li><u>Load</u> button: a Darar Uvid finds files by type, date, size or path text "
           "anywhere on a drive and loads the ones you keep.</li>"
           "<li><u>Import Vault, Zip, Rar</u> (F11): items of another vault, or files of a zip or "
           "rar archive.</li>"
           "<li><u>Drag and drop</u>: drop files or folders onto the Arkelon window.</li>"
           "</ol>"
           "Adding a file that is already stored unchanged does nothing; a changed file becomes "
           "a new revision.";
}

// Topic 2 describes the three item texts and then shows a four-column example table with a header
// and three rows. The + joins work because table returns a std::string.
std::string descriptions() {
    return "Every item has three texts that help you find it again:"
           "<ul>"
           "<li><u>Description</u>: what the file is, in your own words.</li>"
           "<li><u>Category</u>: a group of related items, chosen from the vault's list of "
           "categories; the category list of the main window shows one group at a time.</li>"
           "<li><u>Label</u>: a short free text such as a status or a year.</li>"
           "</ul>"
           "For example:<br>" +
           table({{"File", "Description", "Category", "Label"},
                  {"tax2008.pdf", "Tax return 2008", "Finance", "final"},
                  {"kitchen.jpg", "Kitchen before the remodel", "House", "before"},
                  {"offer.doc", "Offer for the new client", "Work", "draft"}}) +
           "<p>Change them later with the Edit button.";
}

// Topic 3 covers removing items and stresses that files on the PC stay untouched.
std::string removeFiles() {
    return "Select one or more items and click the <u>Remove</u> button, or press the "
           "<u>Delete</u> key.<br><br>"
           "Removing takes the selected revisions out of the vault only. The files on your PC "
           "are never touched.";
}

// Topic 4 covers Edit, Extract, Restore and Fix All, and how to change a synchronize location.
std::string editExtractRestore() {
    return "<u>Edit</u>: double-click an item. Arkelon writes a working copy and opens it with "
           "its program; when Arkelon closes, your changes are stored as a new revision.<br><br>"
           "<u>Extract</u>: copies the selected item into any folder you choose.<br><br>"
           "<u>Restore</u>: writes the selected item back to its synchronize location, the full "
           "path the file came from.<br><br>"
           "<u>Fix All</u> (the <u>Restore All</u> button): writes the newest revision of every "
           "item back to its synchronize location.<br><br>"
           "To change a synchronize location: select the item, click <u>Edit</u>, then the "
           "<u>Sync</u> button of the Edit Vault Item window, and choose the new file.";
}

// Topic 5 covers the Sync button, scheduled runs, item shortcuts and synchronizing after editing.
std::string synchronize() {
    return "Synchronizing compares each item's file on your PC with its newest revision and "
           "stores every changed file as a new revision. Nothing is overwritten or removed.<br><br>"
           "<u>Sync</u> button: synchronizes the open vault now.<br><br>"
           "<u>Scheduled synchronize</u> (F6): synchronizes one vault daily, weekly or monthly "
           "at a set time, without a window; each run writes a Sync log.<br><br>"
           "<u>Item shortcuts</u>: select an item, click <u>Edit</u>, then <u>Shortcut</u>. "
           "Double-clicking the desktop shortcut synchronizes the vault, writes the item's newest "
           "revision to its own path and opens it, so you edit the file in place and keep every "
           "revision.<br><br>"
           "<u>Automatic synchronize after editing</u>: items you opened by double-clicking are "
           "synchronized when Arkelon closes.";
}

// Topic 6 covers viewing and printing, limited to the five picture extensions it names.
std::string viewPrint() {
    return "<u>View</u> shows the selected pictures full screen; <u>Print</u> prints them, "
           "resized, tiled or moved by margins as you choose.<br><br>"
           "Both are available for jpg, gif, bmp, png and tif items only.";
}

// Topic 7 gives the three steps for sharing part of a vault and notes that change logs stay
// behind.
std::string shareVaults() {
    return "<ol>"
           "<li>Narrow the list with the category list or the Filter.</li>"
           "<li>Select the items to share (Ctrl-click or Shift-click for several).</li>"
           "<li>Click <u>Share</u> and name the new vault; you can encrypt it and e-mail it.</li>"
           "</ol>"
           "Change logs are never shared.";
}

// Topic 8 covers opening and creating vaults and their entry in the favorites.
std::string openNew() {
    return "<u>Open</u>: opens another vault; the current one is closed first.<br><br>"
           "<u>New</u>: creates an empty vault and opens it.<br><br>"
           "Opened vaults join your favorite vaults (the hammer icon).";
}

// Topic 9 covers disc backup and the Verify check: what it reads back, that the vault itself is
// left unchanged, and that Escape stops it.
std::string backup() {
    return "Click <u>Backup</u> to copy the open vault onto a CD or DVD. Choose the drive and "
           "write the disc.<br><br>"
           "A rewritable disc that already holds data must be erased first: use the erase "
           "choice of the backup window.<br><br>"
           "<u>Verify</u>: click the note icon, then <u>Verify</u>, to prove the open vault before "
           "you rely on it or its backup: every item is read back, unpacked and compared with "
           "the checksum it was stored with, and the vault file's own structure is checked. "
           "The log names each damaged item; the vault itself is not changed. Escape stops "
           "the check.";
}

// Topic 10 covers the Email, Upload and Scan buttons of the Edit Vault Item window and the three
// forms an email can take.
std::string emailFtpVirus() {
    return "Select one item and click <u>Edit</u>: the Edit Vault Item window holds the "
           "<u>Email</u>, <u>Upload</u> and <u>Scan</u> buttons.<br><br>"
           "Email sends the item in one of three forms:"
           "<ul>"
           "<li>the item as its own file;</li>"
           "<li>a separate vault holding the item;</li>"
           "<li>a zip archive.</li>"
           "</ul>"
           "In the vault form the item's category, description and label are not shared.<br><br>"
           "Upload sends the item's file to an FTP server; Scan hands it to the virus scanner "
           "you choose once.";
}

// Topic 11 covers turning encryption on with F5 and warns about a lost key.
std::string encryption() {
    return "Press <u>F5</u> to turn 256-bit Blowfish encryption on. When you close the vault "
           "Arkelon asks for a key and encrypts the whole vault file; it becomes a secure vault "
           "(.ddbs) that always stays encrypted on disk. Press F5 again before closing to change "
           "your mind.<br><br>"
           "Write your key down. A lost key makes the vault unreadable: nobody can open it "
           "again.";
}

// Topic 12 gives the four ways to find items, including the two-character minimum of the find
// icon.
std::string findFiles() {
    return "There are four ways:"
           "<ol>"
           "<li>Scroll the list.</li>"
           "<li>Filter with all categories: check <u>Filter</u> and search descriptions, file "
           "names or labels of the whole vault.</li>"
           "<li>Filter within a category: choose a category in the category list to see only "
           "its items.</li>"
           "<li>The find icon (the magnifying glass) searches as you type, 2 characters "
           "minimum.</li>"
           "</ol>";
}

// Topic 13 builds its text step by step because the stated default order is kDefaultSortTail from
// the item list header, followed by a full stop.
std::string sortFiles() {
    std::string text = "Click a column header to sort the list by that column; click it again to "
                       "reverse the order.<br><br>Default sort order is: ";
    text += kDefaultSortTail;
    text += ".";
    return text;
}

// Topic 14 covers the setting made with the Advanced window's slider and its range of 1 to 10.
std::string vedidUvazi() {
    return "VedidUvazi sets how many files are stored at the same time when you load a folder "
           "(F7) or run a Darar Uvid (Load). Set it with the slider of the Advanced "
           "window, from 1 to 10.<br><br>"
           "Lower settings favour data integrity; higher settings favour parallel speed.";
}

// Topic 15 is a long run of tips and is one of the two topics that helpTopicScrolls lets scroll.
std::string tips() {
    return "<u>Several vaults</u>: keep multiple vaults of up to 5000 items each rather than one "
           "huge vault; each opens and searches faster.<br><br>"
           "<u>Compress the vault</u>: click the compression icon; the vault is optimized when "
           "you close it.<br><br>"
           "<u>Load</u>: a Darar Uvid gathers every file of a type, date or size from a whole "
           "drive in one go.<br><br>"
           "<u>Scanner items</u>: F3 scans a page straight into the vault.<br><br>"
           "<u>Clipboard items</u>: F2 stores the picture on the clipboard, such as a screen "
           "capture, straight into the vault.<br><br>"
           "<u>Synchronizing shared vaults</u>: when one vault travels between PCs, restore its "
           "files with Fix All on each PC before you edit them, and synchronize before you "
           "hand the vault on, so every PC works on the newest revisions.<br><br>"
           "<u>Descriptions</u>: a few words in the description make the find icon and the "
           "Filter far more useful later.<br><br>"
           "<u>Favorites</u>: the hammer icon lists your favorite vaults for a quick switch.";
}

// Topic 16 gives troubleshooting notes grouped by subject and is the other scrolling topic.
std::string troubleshoot() {
    return "<u>Encryption keys</u>: keys are 8 to 56 characters, letters and digits, and case "
           "matters. A secure vault opens only with its exact key.<br><br>"
           "<u>Scheduled synchronize</u>: only plain vaults (.ddb) can be scheduled; the cron "
           "daemon must be running, the PC must be on at the set time, and Arkelon "
           "and the vault must stay where they were when you scheduled it.<br><br>"
           "<u>Change logs</u>: logging is off until you turn it on with F9; choose a log size "
           "there. When the log grows past that size it is emptied and starts again.<br><br>"
           "<u>FTP</u>: proxies and firewalls can block uploads; allow Arkelon through the "
           "firewall or ask your network administrator.<br><br>"
           "<u>Virus scanners</u>: a scanner without command-line options cannot be handed a "
           "file; choose a scanner program that takes a file name on its command line.<br><br>"
           "<u>Zip and rar archives</u>: non-standard archives (encrypted, split into volumes "
           "or made by unusual tools) may not import; extract them with their own tool and add "
           "the files.<br><br>"
           "<u>Speech</u>: spoken tips need a speech voice and a sound device; turn them off in "
           "the Advanced window.<br><br>"
           "<u>Large files</u>: File sizes of 2GB and larger are not supported.";
}

// Topic 17 is a two-column table of function keys from F1 to F11, with F10 absent, between a lead
// sentence and a closing note.
std::string functionKeys() {
    return "Function keys work in the main window; all but F1 need an open vault.<br>" +
           table({{"F1", "Help"},
                  {"F2", "Screen Capture Into Vault"},
                  {"F3", "Scan Directly Into Vault"},
                  {"F4", "Compression Filters"},
                  {"F5", "Turn Encryption On/Off"},
                  {"F6", "Schedule Synchronize"},
                  {"F7", "Add Folder To Vault"},
                  {"F8", "Export Vault Details"},
                  {"F9", "Change Logs Settings"},
                  {"F11", "Add From Another Vault or Zip or Rar Archive"}}) +
           "<p>The Advanced button offers the same choices.";
}

// Topic 18 is a two-column table naming each main-window icon and what a click on it does.
std::string icons() {
    return "The icons of the main window, shown while a vault is open:<br>" +
           table({{"magnifying glass", "click for real time search"},
                  {"compression icon", "click to optimize current vault"},
                  {"note icon", "click to view current vault details"},
                  {"hammer icon", "click to view and manage all favorite vaults"}});
}

// Topic 19 places the built-in list from kBuiltInFilterText between an explanation and the steps
// for adding extensions with F4.
std::string compressionFilters() {
    std::string text = "Files whose extension is in the compression filters are stored unchanged, "
                       "because they are compressed already. The built-in list is:<br><br>";
    text += kBuiltInFilterText;
    text += "<br><br>To add your own, press <u>F4</u> (Compression Filters), type an extension of "
            "2 to 4 letters or digits without the dot, and add it. Your list is kept in filter.ini "
            "and applies to files stored from then on.";
    return text;
}

// Topic 20 states the platform and display requirements.
std::string requirements() {
    return "Linux on a 64-bit PC, with an X11 or Wayland desktop.<br><br>"
           "The display must be set to 96 DPI (normal size): Arkelon refuses other settings "
           "when it starts.";
}

// Topic 21 gives the contact lines followed by the version line in black. It is the only builder
// that uses the library versions.
std::string contact(const LibraryVersions& versions) {
    return "Questions and problems: support@arkelon.example<br>"
           "Sales and licences: sales@arkelon.example<br><br>"
           "Please tell us the version line below when you write.<br><br>"
           "<font color=\"black\">" +
           versionLine(versions) + "</font>";
}

// Topic 22 asks for suggestions.
std::string makeBetter() {
    return "Arkelon grows with the ideas of the people who use it. Tell us what you miss, what "
           "slows you down and what you would change.<br><br>"
           "Send your suggestions to: ideas@arkelon.example<br><br>"
           "Thank you for helping to make Arkelon better.";
}

}  // namespace

// Fixed series, application and vault numbers come first, then the SQLite version string, then the
// integer rar version converted with std::to_string, and finally a line break.
std::string versionLine(const LibraryVersions& versions) {
    return "AppSeries: 2008.X.4 AppVersion: 10.4.1 VaultVersion: 6.0.0 SQLite: " + versions.sqlite +
           " RarVersion: " + std::to_string(versions.rar) + "<br>";
}

// Each case returns one builder's text, and every builder except contact ignores versions.
std::string helpTopicFragment(int topic, const LibraryVersions& versions) {
    switch (topic) {
        case 0: return toolbox();
        case 1: return addFiles();
        case 2: return descriptions();
        case 3: return removeFiles();
        case 4: return editExtractRestore();
        case 5: return synchronize();
        case 6: return viewPrint();
        case 7: return shareVaults();
        case 8: return openNew();
        case 9: return backup();
        case 10: return emailFtpVirus();
        case 11: return encryption();
        case 12: return findFiles();
        case 13: return sortFiles();
        case 14: return vedidUvazi();
        case 15: return tips();
        case 16: return troubleshoot();
        case 17: return functionKeys();
        case 18: return icons();
        case 19: return compressionFilters();
        case 20: return requirements();
        case 21: return contact(versions);
        case 22: return makeBetter();
        // Any other number, negative ones included, gives an empty fragment, which helpPageHtml
        // turns into the placeholder page. A firstEntry outside the topic list lands here.
        default: return {};
    }
}

// Only topics 15 and 16 scroll. Every other help topic, the placeholder included, is shown without
// a scrollbar.
bool helpTopicScrolls(int topic) { return topic == 15 || topic == 16; }

}  // namespace arkelon
