/*
 * Answers each startup mode that is not built yet with one line on standard error, naming the mode
 * and a detail such as the vault path.
 */
#include "app/pending_modes.h"

#include <cstdio>

namespace arkelon {

namespace {
void notYet(const char* what, const std::string& detail) {
    std::fprintf(stderr, "Arkelon: %s is not available in this build yet (%s).\n", what, detail.c_str());
}
}  // namespace

void PendingModes::synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                                         const std::string&) {
    // The detail joins the vault path and the item count, e.g. "v.vault, 3 items".
    notYet("the scheduled synchronize", vaultPath + ", " + std::to_string(keys.size()) + " items");
}

void PendingModes::launchItemShortcut(const std::string& parameterFile) { notYet("the item shortcut", parameterFile); }

void PendingModes::showHelpTopic(int topic) { notYet("the help window", "topic " + std::to_string(topic)); }

void PendingModes::runMainWindow(const std::string& vaultPath) {
    // An empty path is written as "no vault", so the parentheses are never empty.
    notYet("the main window", vaultPath.empty() ? std::string("no vault") : vaultPath);
}

}  // namespace arkelon
