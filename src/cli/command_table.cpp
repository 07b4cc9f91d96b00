/*
 * Holds the fixed table of CLI commands: name, usage line, help text, allowed option bits, operand
 * bounds and handler. commandTable exposes the whole array, and findCommand looks one entry up by
 * name. The operand bounds count every positional argument, VAULT included.
 */
#include "cli/command_table.h"

#include "cli/cli_commands.h"
#include "cli/cli_options.h"

namespace arkelon::cli {

namespace {

// The largest size_t serves as the upper bound for commands that take any number of operands.
constexpr size_t kMany = static_cast<size_t>(-1);

// The two numbers after the option bits bound the operand count. For example, share takes 3 to
// kMany for VAULT, DEST and at least one NAME. schedule takes 0 to 2: none with --remove or
// --show, VAULT for --daily or --monthly, and VAULT plus the time for --weekly. scan takes 0 or 1,
// with DEVICE absent only for --devices.
constexpr Command kCommands[] = {
    {"create", "create VAULT", "Makes a new empty plain vault; VAULT must end in .ddb and must not exist.", kHelp, 1,
     1, runCreate},
    {"add", "add VAULT PATH... [--recursive] [--description TEXT] [--category NAME] [--jobs N] [--committed]",
     "Stores files (and what folders hold, with --recursive). Unchanged files are skipped; a changed file\n"
     "becomes a new revision. Description and category default to \"none\"; the category must exist.\n"
     "N files are packed at once (default: one per core). --committed prints \"Committed: REVISION NAME\"\n"
     "for each file as soon as the vault holds it for good.",
     kHelp | kRecursive | kDescription | kCategory | kKeyFile | kJobs | kCommitted, 2, kMany, runAdd},
    {"load", "load VAULT FOLDER [--types EXT,EXT] [--since DATE] [--until DATE] [--min-size KB | --max-size KB]\n"
             "       [--name TEXT] [--exclude DIR]... [--description TEXT] [--category NAME] [--jobs N]",
     "Searches FOLDER and its subfolders for regular files and stores those that match every criterion\n"
     "given, as the window's Load does: --types extensions such as jpg,jpeg compared with the end of the\n"
     "file name in any case (default: all); --since and --until the modification day, YYYY-MM-DD, both\n"
     "included; --min-size or --max-size whole KB; --name a text of at most 15 characters that the full\n"
     "path holds, letter case counting; --exclude a folder not to enter (repeatable). Links are not\n"
     "followed and pseudo file systems are not entered. Unchanged files are skipped; a changed file\n"
     "becomes a new revision.",
     kHelp | kTypes | kSince | kUntil | kMinSize | kMaxSize | kName | kExclude | kDescription | kCategory | kKeyFile |
         kJobs,
     2, 2, runLoad},
    {"find", "find VAULT TEXT [--json]",
     "Lists the revisions whose file name, description, label or category holds TEXT (at least 2\n"
     "characters) in any letter case, as the window's find does: one line per hit with the file name,\n"
     "description, label, category, revision and stored name, separated by tabs.",
     kHelp | kJson | kKeyFile, 2, 2, runFind},
    {"list", "list VAULT [--json]", "Shows every stored revision, as a table or as JSON.", kHelp | kJson | kKeyFile, 1,
     1, runList},
    {"extract", "extract VAULT NAME [--revision N] [--to DIR] [--force]",
     "Writes one item (its newest revision unless --revision) into DIR (default: the current folder).\n"
     "NAME is the full stored path or the file name. An existing file is replaced only with --force.",
     kHelp | kRevision | kTo | kForce | kKeyFile, 2, 2, runExtract},
    {"restore", "restore VAULT [NAME...] [--force] [--jobs N]",
     "Writes the newest revision of the named items (all items without NAME) back to their source paths.\n"
     "A differing file already there is replaced only with --force. N files are written at once\n"
     "(default: one per core).",
     kHelp | kForce | kKeyFile | kJobs, 1, kMany, runRestore},
    {"sync", "sync VAULT [--committed]",
     "Compares every item with its source file and stores changed files as new revisions;\n"
     "prints the result lines on standard output. --committed prints \"Committed: REVISION NAME\" for\n"
     "each new revision as soon as the vault holds it for good.",
     kHelp | kKeyFile | kCommitted, 1, 1, runSync},
    {"stat", "stat VAULT", "Prints the vault's statistics lines.", kHelp | kKeyFile, 1, 1, runStat},
    {"verify", "verify VAULT [--jobs N]",
     "Proves the vault end to end without changing it: SQLite's integrity check, then every revision\n"
     "read back, unpacked and compared with its checksum and its file's length. One line per fault,\n"
     "then a summary; the exit status is 1 when anything is wrong.",
     kHelp | kKeyFile | kJobs, 1, 1, runVerify},
    {"log", "log VAULT", "Prints the vault's change log.", kHelp | kKeyFile, 1, 1, runLog},
    {"encrypt", "encrypt VAULT", "Turns the plain vault VAULT into the secure vault VAULT + \"s\" and removes VAULT.",
     kHelp | kKeyFile, 1, 1, runEncrypt},
    {"decrypt", "decrypt VAULT", "Turns the secure vault VAULT (.ddbs) back into a plain .ddb and removes VAULT.",
     kHelp | kKeyFile, 1, 1, runDecrypt},
    {"import", "import VAULT SOURCE [NAME...] [--source-key-file FILE] [--jobs N]",
     "Imports items of another vault (.ddb, or .ddbs with its key), or the files of a zip or rar archive\n"
     "(all of them, or those whose stored name or file name is a NAME). Vault items keep description,\n"
     "label, date and revision; archive files are stored under their Temp path with everything \"none\".\n"
     "Vault items whose content is damaged, and entries that are encrypted, damaged, links or named\n"
     "outside the archive, are not imported; each is listed with its reason.",
     kHelp | kKeyFile | kSourceKeyFile | kJobs, 2, kMany, runImport},
    {"share", "share VAULT DEST NAME... [--encrypt] [--share-key-file FILE] [--zip] [--force]",
     "Copies every revision of the named items, with their categories, into the new vault DEST (.ddb);\n"
     "with --encrypt DEST + \"s\" is written as a secure vault from its first byte, its new key typed\n"
     "twice. With --zip DEST becomes a zip archive holding the newest revision of the one item named,\n"
     "under its file name. The file is written under another name and takes its own once whole; an\n"
     "existing file is replaced only with --force, the vault itself never. A revision whose content is\n"
     "damaged is not shared: it is named, and the exit status is 1.",
     kHelp | kKeyFile | kShareKeyFile | kEncrypt | kZip | kForce, 3, kMany, runShare},
    {"schedule", "schedule VAULT --daily HH[:MM] | VAULT --weekly DAY HH[:MM] | VAULT --monthly HH[:MM] | --remove | --show",
     "Has cron synchronize the plain vault VAULT daily, weekly on DAY (Sunday to Saturday, or its first\n"
     "three letters) or monthly on the 1st, at hour HH (1 to 23) and minute MM (default 0), as the\n"
     "window's Schedule Synchronize does: task.ini beside the program and one tagged line in your own\n"
     "crontab. --remove takes both away; --show prints what is scheduled. Each run leaves a Sync log\n"
     "beside the program. The cron daemon must be running for the task to fire.",
     kHelp | kDaily | kWeekly | kMonthly | kRemove | kShow, 0, 2, runSchedule},
    {"report", "report VAULT --html|--xml [--category] [--label] [--log] [-o FILE [--force]]",
     "Writes the vault details (file name, description, date, revision, optional category and label,\n"
     "size, in the list's default order) or, with --log, the change log, as an HTML page or an XML\n"
     "document, to FILE or to standard output. An existing FILE is replaced only with --force; a vault\n"
     "(.ddb, .ddbs, or VAULT under any name) never. Values are written as ASCII with character\n"
     "references; a control character other than tab, line feed and carriage return, which neither\n"
     "format can carry as a reference, is written _xHHHH_ (its code in four hex digits), and an\n"
     "underscore that would begin such a text is written _x005F_.",
     kHelp | kKeyFile | kReportFormat | kReportFields | kOutput | kForce, 1, 1, runReport},
    {"upload", "upload VAULT NAME --server HOST[:PORT] --user NAME [--folder DIR] [--password-file FILE]",
     "Sends the newest revision of the item NAME (stored name or file name) under its file name to an\n"
     "FTP server, in passive binary mode, into DIR (default: the folder the server starts in; a leading\n"
     "/ counts from the server's root). The password is the first line of FILE or is asked on the\n"
     "terminal without echo; once the server took it, the desktop's secret store keeps it when one\n"
     "answers. Server, user and folder are remembered in ftp.ini, never the password.",
     kHelp | kKeyFile | kFtpConnection | kPasswordFile, 2, 2, runUpload},
    {"backup", "backup VAULT --drive ADDRESS",
     "Burns the vault file as it lies on disk (a secure vault stays encrypted) onto the disc in the drive\n"
     "ADDRESS (e.g. /dev/sr0), or into the image file PATH with --drive stdio:PATH: an ISO 9660 disc\n"
     "labelled Archive with Rock Ridge and Joliet names, holding the one file, finalized. The copy is\n"
     "taken while no other program can change the vault and is checked as verify does before anything\n"
     "is burned; a secure vault needs its key for that check.",
     kHelp | kDrive | kKeyFile, 1, 1, runBackup},
    {"scan", "scan --devices | scan DEVICE --probe | scan DEVICE --to FILE",
     "Reads one page from a scanner through SANE: --devices lists the scanners (address, maker, model\n"
     "and kind, separated by tabs); --probe tells by its exit status whether DEVICE answers; --to writes\n"
     "the page as an 8-bit colour PPM image to FILE, or to standard output with --to -. A failing\n"
     "scanner's own words go to standard error; the exit status is 1 when the scan failed, 3 when the\n"
     "scanner gave no image and 4 when the scan was cancelled (SIGTERM cancels it).",
     kHelp | kScanDevices | kProbe | kTo, 0, 1, runScan},
};

}  // namespace

// The span refers to the static array, so it stays valid for the whole run and keeps table order.
std::span<const Command> commandTable() { return kCommands; }

// Linear search with an exact, case-sensitive compare; an unknown name gives nullptr.
const Command* findCommand(std::string_view name) {
    for (const Command& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}

}  // namespace arkelon::cli
