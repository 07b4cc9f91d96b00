#include "platform/linux/espeak_speech.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <mutex>
#include <string>

namespace arkelon {
namespace {

// espeak-ng is one engine per process: it hangs when initialised a second time after
// espeak_Terminate, so it is started once, on the first sentence, and kept.
std::mutex engineMutex;

std::vector<short>* renderTarget = nullptr;

int collectSamples(short* samples, int count, espeak_EVENT*) {
    if (samples && renderTarget && count > 0) renderTarget->insert(renderTarget->end(), samples, samples + count);
    return 0;
}

// Call with engineMutex held.
bool engineReady() {
    static const bool ready = [] {
        // Without DONT_EXIT a missing voice data folder ends the whole program.
        if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0) return false;
        espeak_SetSynthCallback(collectSamples);
        // The tips are English; without that voice the engine's default still speaks.
        espeak_SetVoiceByName("en");
        return true;
    }();
    return ready;
}

// Only the synchronous modes: asynchronous playback reports success and plays nothing.
bool synthesize(espeak_ng_OUTPUT_MODE mode, std::string_view sentence) {
    if (espeak_ng_InitializeOutput(mode, 0, nullptr) != ENS_OK) return false;
    const std::string text(sentence);
    return espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) == EE_OK;
}

}  // namespace

void EspeakSpeech::speak(std::string_view sentence) {
    const std::lock_guard lock(engineMutex);
    if (!engineReady()) return;
    if (synthesize(static_cast<espeak_ng_OUTPUT_MODE>(ENOUTPUT_MODE_SYNCHRONOUS | ENOUTPUT_MODE_SPEAK_AUDIO), sentence))
        return;
    // Without a sound device the engine keeps the unspoken sentence and would put it in front
    // of the next one: render it away.
    synthesize(ENOUTPUT_MODE_SYNCHRONOUS, "");
}

std::vector<short> renderSpeech(std::string_view sentence) {
    const std::lock_guard lock(engineMutex);
    std::vector<short> samples;
    if (!engineReady()) return samples;
    renderTarget = &samples;
    if (!synthesize(ENOUTPUT_MODE_SYNCHRONOUS, sentence)) samples.clear();
    renderTarget = nullptr;
    return samples;
}

}  // namespace arkelon
