#pragma once
#include <string_view>

namespace arkelon {

class ProgramFolders;
class Speech;

// Speaks a command's one-sentence tip when talk.ini says so. The file is read on every call,
// so switching the voice takes effect for the very next tip.
void voiceTip(const ProgramFolders& folders, Speech& speech, std::string_view sentence);

}  // namespace arkelon
