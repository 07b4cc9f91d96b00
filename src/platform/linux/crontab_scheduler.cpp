/*
 * Keeps one tagged line per installation in the user's crontab, edited through the crontab
 * program. readTable lists the table with "crontab -l", the helpers here rewrite that text, and
 * writeTable feeds the result back through "crontab -". schedule builds the new line with
 * cronLine, drops the tagged lines of the same installation with withoutLinesOf, then appends its
 * line; remove only drops lines, and skips the write when nothing changed. Tagged lines are
 * recognised by their ending, and their program and task file are read back with shell quoting
 * undone. running looks for a cron or crond process under procRoot_ rather than asking a service.
 */
#include "platform/linux/crontab_scheduler.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/linux/child_process.h"

namespace arkelon {

namespace {

// Strips blanks and CR/LF from the end, so that forEachLine's kept newline or a CRLF line still
// ends with the tag.
std::string_view trimmedRight(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// Any line ending in kCronTag counts as ours, whether commented out or not.
bool isOurLine(std::string_view line) { return trimmedRight(line).ends_with(kCronTag); }

// An empty or all-blank line is not commented out.
bool isCommentedOut(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

// Each line with its newline, the last one perhaps without.
template <typename Use>
void forEachLine(std::string_view table, Use use) {
    while (!table.empty()) {
        const size_t newline = table.find('\n');
        // The length includes the '\n', so appending the lines back together gives the table byte
        // for byte; "a\nb" yields "a\n", then "b".
        const size_t length = newline == std::string_view::npos ? table.size() : newline + 1;
        use(table.substr(0, length));
        table.remove_prefix(length);
    }
}

// Fields are minute, hour, day of month, month and weekday: Weekly at 7:30 on weekday 2 gives "30
// 7 * * 2", and Monthly runs on the 1st.
std::string timeFields(const TaskTrigger& trigger) {
    const std::string time = std::to_string(trigger.minute) + " " + std::to_string(trigger.hour) + " ";
    switch (trigger.frequency) {
        case TaskFrequency::Weekly: return time + "* * " + std::to_string(trigger.weekday);
        case TaskFrequency::Monthly: return time + "1 * *";
        // Daily, and any value the switch does not name, falls through to every day.
        case TaskFrequency::Daily: break;
    }
    return time + "* * *";
}

std::string firstLine(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    // Keeps an error to one line, with a fixed text when stderr was empty or began with a newline.
    return line.empty() ? "crontab failed." : line;
}

}  // namespace

std::string cronWord(std::string_view text) {
    // Inside single quotes the shell takes every character literally, so only the quote itself
    // needs work.
    std::string word = "'";
    for (const char c : text) {
        // Cron turns '%' into a line break, and a control character would end or split the line.
        if (c == '%' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
        // Closes the quote, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

std::string cronLine(const std::string& program, const std::string& taskFile, const TaskTrigger& trigger) {
    const std::string programWord = cronWord(program);
    const std::string taskWord = cronWord(taskFile);
    // Either path refused makes the whole line empty, which schedule reports before reading the
    // table.
    if (programWord.empty() || taskWord.empty()) return {};
    // Output would otherwise be mailed to the user after every run.
    return timeFields(trigger) + " " + programWord + " " + taskWord + " >/dev/null 2>&1 " + std::string(kCronTag) +
           "\n";
}

namespace {

// One word as the shell reads it, quotes and backslashes undone; `rest` is left after it.
std::string shellWord(std::string_view& rest) {
    std::string word;
    while (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') {
        if (rest.front() == '\'') {
            // A missing closing quote makes the rest of the line the word.
            const size_t end = rest.find('\'', 1);
            word += rest.substr(1, end == rest.npos ? rest.npos : end - 1);
            rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
        } else if (rest.front() == '\\' && rest.size() > 1) {
            word += rest[1];
            rest.remove_prefix(2);
        } else {
            word += rest.front();
            rest.remove_prefix(1);
        }
    }
    return word;
}

void skipBlanks(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
}

// The program and task file a tagged line runs: the two words after the five time fields, a
// comment mark before them ignored.
ScheduledRun runOf(std::string_view line) {
    skipBlanks(line);
    while (!line.empty() && line.front() == '#') line.remove_prefix(1);
    // Each time field is skipped as one word, as cronLine writes five of them.
    for (int field = 0; field < 5; ++field) {
        skipBlanks(line);
        shellWord(line);
    }
    ScheduledRun run;
    skipBlanks(line);
    run.program = shellWord(line);
    skipBlanks(line);
    run.taskFile = shellWord(line);
    return run;
}

bool belongsTo(std::string_view line, const ScheduledRun& run) {
    if (!isOurLine(line)) return false;
    const ScheduledRun named = runOf(line);
    // Either match is enough, so a line with the same program but another task file, or the
    // reverse, is also dropped.
    return named.program == run.program || named.taskFile == run.taskFile;
}

}  // namespace

std::string withoutLinesOf(const std::string& table, const ScheduledRun& run) {
    std::string kept;
    forEachLine(table, [&](std::string_view line) {
        if (!belongsTo(line, run)) kept += line;
    });
    return kept;
}

bool holdsActiveLine(const std::string& table, const ScheduledRun& run) {
    bool found = false;
    forEachLine(table, [&](std::string_view line) {
        // Unlike belongsTo, both program and task file must match, and a commented line never
        // counts.
        if (!isOurLine(line) || isCommentedOut(line)) return;
        const ScheduledRun named = runOf(line);
        if (named.program == run.program && named.taskFile == run.taskFile) found = true;
    });
    return found;
}

CrontabScheduler::CrontabScheduler(std::vector<std::string> crontab, std::string procRoot)
    : crontab_(std::move(crontab)), procRoot_(std::move(procRoot)) {}

std::vector<std::string> CrontabScheduler::defaultCrontab() {
    const char* chosen = std::getenv(kCrontabVariable);
    // An empty variable counts as unset.
    return {chosen && *chosen ? chosen : "crontab"};
}

bool CrontabScheduler::running() {
    // By process: a pid file outlives a killed daemon, so the init script's status can lie.
    std::error_code error;
    // An error opening or stepping the folder ends the walk; the error_code overloads keep it from
    // throwing.
    for (std::filesystem::directory_iterator it(procRoot_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Only all-digit entries are processes.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm(it->path() / "comm");
        std::string command;
        if (std::getline(comm, command) && (command == "cron" || command == "crond")) return true;
    }
    return false;
}

CrontabScheduler::Table CrontabScheduler::readTable() const {
    std::vector<std::string> argv = crontab_;
    argv.push_back("-l");
    const auto listed = runProcessFeeding(argv, {});
    if (!listed) return {false, false, {}, "crontab could not be started."};
    // Fields in order: read, started, text, problem.
    if (listed->exitCode == 0) return {true, true, listed->output, {}};
    // Only this answer means "empty": taking any other failure for it would replace the
    // user's own jobs with ours.
    if (listed->errors.starts_with("no crontab for ")) return {true, true, {}, {}};
    // started stays true: the program ran but refused.
    return {false, true, {}, firstLine(listed->errors)};
}

SchedulerResult CrontabScheduler::writeTable(const std::string& text) const {
    std::vector<std::string> argv = crontab_;
    argv.push_back("-");
    const auto written = runProcessFeeding(argv, text);
    // The middle flag is set only when crontab could not be started at all.
    if (!written) return {false, true, "crontab could not be started."};
    if (written->exitCode != 0) return {false, false, firstLine(written->errors)};
    return {true, false, {}};
}

bool CrontabScheduler::isScheduled(const ScheduledRun& run) {
    const Table table = readTable();
    // An unreadable table counts as not scheduled.
    return table.read && holdsActiveLine(table.text, run);
}

SchedulerResult CrontabScheduler::schedule(const ScheduledRun& run, const TaskTrigger& trigger) {
    const std::string line = cronLine(run.program, run.taskFile, trigger);
    if (line.empty())
        return {false, false, "A path holds % or a control character, which a crontab line cannot carry."};
    const Table table = readTable();
    if (!table.read) return {false, !table.started, table.problem};
    // Dropping the old lines first leaves one line for this installation even when the trigger
    // changed.
    std::string text = withoutLinesOf(table.text, run);
    // crontab refuses a table whose last line has no newline.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return writeTable(text + line);
}

SchedulerResult CrontabScheduler::remove(const ScheduledRun& run) {
    const Table table = readTable();
    if (!table.read) return {false, !table.started, table.problem};
    const std::string kept = withoutLinesOf(table.text, run);
    // Nothing of ours was there: success without rewriting the table.
    if (kept == table.text) return {true, false, {}};
    return writeTable(kept);
}

}  // namespace arkelon
