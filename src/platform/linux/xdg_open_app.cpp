/*
 * Checks whether xdg-open would find a working application for a file before starting it. The MIME
 * type and the default handler come from xdg-mime. The handler's desktop file is looked for in the
 * user data folder and then in each XDG_DATA_DIRS folder, and the first word of its Exec line must
 * be an executable file. Only when every step succeeds is xdg-open started detached, so the caller
 * never waits for the application. A missing display, type or handler gives NoApplication; a
 * handler without a readable desktop file or runnable program gives IncompleteAssociation.
 */
#include "platform/linux/xdg_open_app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "platform/linux/child_process.h"

namespace arkelon {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ':');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The first line of a helper's answer, without what follows a ";".
std::optional<std::string> queryLine(const std::vector<std::string>& argv) {
    const auto answer = runProcess(argv);
    if (!answer || answer->exitCode != 0) return std::nullopt;
    // The line is cut at the first ';', CR or LF: an answer "text/plain; charset=utf-8\n" becomes
    // "text/plain", and any trailing blanks are then dropped.
    std::string line = answer->output.substr(0, answer->output.find_first_of(";\r\n"));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

// xdg-open's search: the name itself, "vendor-app" as "vendor/app", then every subfolder.
std::optional<fs::path> findDesktopFile(const std::string& name, const fs::path& folder) {
    std::string nested = name;
    // Only the first dash becomes a slash, so "org-foo-bar.desktop" is also tried as
    // "org/foo-bar.desktop".
    if (const size_t dash = nested.find('-'); dash != std::string::npos) nested[dash] = '/';
    for (const fs::path& candidate : {folder / name, folder / nested})
        if (access(candidate.c_str(), R_OK) == 0 && !fs::is_directory(candidate)) return candidate;
    std::error_code error;
    // Subfolders are searched depth first, and a folder that cannot be listed quietly ends the
    // search of that folder.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error))
            if (auto found = findDesktopFile(name, it->path())) return found;
    return std::nullopt;
}

std::optional<fs::path> desktopFile(const std::string& name) {
    std::string userData = environment("XDG_DATA_HOME");
    if (userData.empty()) userData = environment("HOME") + "/.local/share";
    std::string systemData = environment("XDG_DATA_DIRS");
    // These defaults apply when the variables are unset or empty; the user folder is always
    // searched before the system ones.
    if (systemData.empty()) systemData = "/usr/local/share/:/usr/share/";
    std::vector<std::string> folders{userData};
    for (const std::string& folder : splitList(systemData)) folders.push_back(folder);
    for (const std::string& folder : folders)
        if (auto found = findDesktopFile(name, fs::path(folder) / "applications")) return found;
    return std::nullopt;
}

// The program of the entry's Exec line, its first word.
std::string execProgram(const fs::path& file) {
    std::ifstream in(file);
    bool inEntry = false;
    for (std::string line; std::getline(in, line);) {
        // Each section header resets the state, so an Exec line counts only inside [Desktop Entry]
        // and not in action sections.
        if (!line.empty() && line.front() == '[') inEntry = line.starts_with("[Desktop Entry]");
        if (!inEntry || !line.starts_with("Exec=")) continue;
        std::istringstream words(line.substr(5));
        std::string program;
        words >> program;
        return program;
    }
    return {};
}

bool runnable(const std::string& program) {
    if (program.empty()) return false;
    // A name containing a slash is checked as given; otherwise each PATH folder is tried in order,
    // skipping directories.
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    for (const std::string& folder : splitList(environment("PATH"))) {
        const fs::path candidate = fs::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return true;
    }
    return false;
}

}  // namespace

OpenResult XdgOpenApp::open(const std::string& path) {
    std::error_code error;
    // Absolute, so that no name can pass for one of xdg-open's options.
    const fs::path file = fs::absolute(path, error);
    if (error || !fs::exists(file, error)) return OpenResult::MissingFile;
    // Without a display xdg-open consults no association at all.
    if (environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty()) return OpenResult::NoApplication;
    const auto type = queryLine({"xdg-mime", "query", "filetype", file.string()});
    if (!type) return OpenResult::NoApplication;
    const auto handler = queryLine({"xdg-mime", "query", "default", *type});
    if (!handler) return OpenResult::NoApplication;
    const auto entry = desktopFile(*handler);
    if (!entry || !runnable(execProgram(*entry))) return OpenResult::IncompleteAssociation;
    return startDetached({"xdg-open", file.string()}) ? OpenResult::Opened : OpenResult::Failed;
}

}  // namespace arkelon
