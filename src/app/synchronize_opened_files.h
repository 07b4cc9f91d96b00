#pragma once
// Working copies of items opened for editing go back into the vault they came from as new
// revisions: when the main window closes, before it switches to another vault, and when
// their vault is opened again after a run that left them behind.
namespace arkelon {

struct ListServices;
struct MainState;
class ResultLog;

// Asks first; shows a log when there is anything to tell. Empties the Edit folder, and
// returns true, only when every opened item was compared without a failure or a cancel; a
// copy holding changes that no vault has is never removed, and the user is told where it is,
// also when nothing was opened in this run.
bool synchronizeOpenedFiles(MainState& state, ListServices& services, ResultLog& resultLog);

// Before the open vault makes way for another: its opened items are synchronized into it, the
// copies stay where their applications may still have them, and the list of opened items
// starts again for the next vault.
void synchronizeBeforeSwitch(MainState& state, ListServices& services, ResultLog& resultLog);

// After a vault opened: copies left from it that hold changes are offered for synchronizing;
// those declined join the opened items. True when revisions were added and the list was
// loaded again.
bool synchronizeLeftCopies(MainState& state, ListServices& services, ResultLog& resultLog);

}  // namespace arkelon
