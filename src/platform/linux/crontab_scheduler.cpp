#include "platform/linux/crontab_scheduler.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/linux/child_process.h"

namespace arkelon {

namespace {

std::string_view trimmedRight(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

bool isOurLine(std::string_view line) { return trimmedRight(line).ends_with(kCronTag); }

bool isCommentedOut(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

// Each line with its newline, the last one perhaps without.
template <typename Use>
void forEachLine(std::string_view table, Use use) {
    while (!table.empty()) {
        const size_t newline = table.find('\n');
        const size_t length = newline == std::string_view::npos ? table.size() : newline + 1;
        use(table.substr(0, length));
        table.remove_prefix(length);
    }
}

std::string timeFields(const TaskTrigger& trigger) {
    const std::string time = std::to_string(trigger.minute) + " " + std::to_string(trigger.hour) + " ";
    switch (trigger.frequency) {
        case TaskFrequency::Weekly: return time + "* * " + std::to_string(trigger.weekday);
        case TaskFrequency::Monthly: return time + "1 * *";
        case TaskFrequency::Daily: break;
    }
    return time + "* * *";
}

std::string firstLine(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? "crontab failed." : line;
}

}  // namespace

std::string cronWord(std::string_view text) {
    std::string word = "'";
    for (const char c : text) {
        // Cron turns '%' into a line break, and a control character would end or split the line.
        if (c == '%' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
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
    if (programWord.empty() || taskWord.empty()) return {};
    // Output would otherwise be mailed to the user after every run.
    return timeFields(trigger) + " " + programWord + " " + taskWord + " >/dev/null 2>&1 " + std::string(kCronTag) +
           "\n";
}

std::string withoutOurLines(const std::string& table) {
    std::string kept;
    forEachLine(table, [&](std::string_view line) {
        if (!isOurLine(line)) kept += line;
    });
    return kept;
}

namespace {

bool startsProgram(std::string_view line, const std::string& word) {
    return isOurLine(line) && !word.empty() && line.find(" " + word + " ") != line.npos;
}

}  // namespace

std::string withoutLinesStarting(const std::string& table, const std::string& program) {
    const std::string word = cronWord(program);
    std::string kept;
    forEachLine(table, [&](std::string_view line) {
        if (!startsProgram(line, word)) kept += line;
    });
    return kept;
}

bool holdsActiveLine(const std::string& table, const std::string& program) {
    const std::string word = cronWord(program);
    bool found = false;
    forEachLine(table, [&](std::string_view line) {
        if (startsProgram(line, word) && !isCommentedOut(line)) found = true;
    });
    return found;
}

CrontabScheduler::CrontabScheduler(std::vector<std::string> crontab, std::string procRoot)
    : crontab_(std::move(crontab)), procRoot_(std::move(procRoot)) {}

std::vector<std::string> CrontabScheduler::defaultCrontab() {
    const char* chosen = std::getenv(kCrontabVariable);
    return {chosen && *chosen ? chosen : "crontab"};
}

bool CrontabScheduler::running() {
    // By process: a pid file outlives a killed daemon, so the init script's status can lie.
    std::error_code error;
    for (std::filesystem::directory_iterator it(procRoot_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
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
    if (listed->exitCode == 0) return {true, true, listed->output, {}};
    // Only this answer means "empty": taking any other failure for it would replace the
    // user's own jobs with ours.
    if (listed->errors.starts_with("no crontab for ")) return {true, true, {}, {}};
    return {false, true, {}, firstLine(listed->errors)};
}

SchedulerResult CrontabScheduler::writeTable(const std::string& text) const {
    std::vector<std::string> argv = crontab_;
    argv.push_back("-");
    const auto written = runProcessFeeding(argv, text);
    if (!written) return {false, true, "crontab could not be started."};
    if (written->exitCode != 0) return {false, false, firstLine(written->errors)};
    return {true, false, {}};
}

bool CrontabScheduler::isScheduled(const std::string& program) {
    const Table table = readTable();
    return table.read && holdsActiveLine(table.text, program);
}

SchedulerResult CrontabScheduler::schedule(const std::string& program, const std::string& taskFile,
                                           const TaskTrigger& trigger) {
    const std::string line = cronLine(program, taskFile, trigger);
    if (line.empty())
        return {false, false, "A path holds % or a control character, which a crontab line cannot carry."};
    const Table table = readTable();
    if (!table.read) return {false, !table.started, table.problem};
    std::string text = withoutOurLines(table.text);
    // crontab refuses a table whose last line has no newline.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return writeTable(text + line);
}

SchedulerResult CrontabScheduler::remove() {
    const Table table = readTable();
    if (!table.read) return {false, !table.started, table.problem};
    const std::string kept = withoutOurLines(table.text);
    if (kept == table.text) return {true, false, {}};
    return writeTable(kept);
}

SchedulerResult CrontabScheduler::removeStarting(const std::string& program) {
    const Table table = readTable();
    if (!table.read) return {false, !table.started, table.problem};
    const std::string kept = withoutLinesStarting(table.text, program);
    if (kept == table.text) return {true, false, {}};
    return writeTable(kept);
}

}  // namespace arkelon
