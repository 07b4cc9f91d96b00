/*
 * Speaks a non-empty tip sentence only while the talk setting is on, and reads that setting anew
 * on each call.
 */
#include "app/voice_tip.h"

#include "core/ports/speech.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

void voiceTip(const ProgramFolders& folders, Speech& speech, std::string_view sentence) {
    if (!settings::readTalk(folders) || sentence.empty()) return;
    speech.speak(sentence);
}

}  // namespace arkelon
