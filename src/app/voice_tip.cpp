#include "app/voice_tip.h"

#include "app/settings_catalogue.h"
#include "platform/speech.h"

namespace arkelon {

void voiceTip(const ProgramFolders& folders, Speech& speech, std::string_view sentence) {
    if (!settings::readTalk(folders) || sentence.empty()) return;
    speech.speak(sentence);
}

}  // namespace arkelon
