#pragma once
// The Sync button: every item of the open vault compared with its source file.
namespace arkelon {

struct ListServices;
struct MainState;
class ResultLog;
class Speech;

// Asks first, shows every item, compares them with progress and Escape, then shows the log
// or asks whether to see it, and loads the vault again when revisions were added. True when
// the list, its filter, category or the vault itself changed and the window must show them
// again.
bool synchronizeVault(MainState& state, ListServices& services, Speech& speech, ResultLog& resultLog);

}  // namespace arkelon
