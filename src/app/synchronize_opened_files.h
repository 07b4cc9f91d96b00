#pragma once
// The first step of closing the main window: the working copies in the Edit folder of the
// items opened for editing go back into the vault as new revisions.
namespace arkelon {

struct ListServices;
struct MainState;
class ResultLog;

// Asks first; shows a log when there is anything to tell. Empties the Edit folder, and
// returns true, only when every opened item was compared without a failure or a cancel, so
// no edited copy is lost.
bool synchronizeOpenedFiles(MainState& state, ListServices& services, ResultLog& resultLog);

}  // namespace arkelon
