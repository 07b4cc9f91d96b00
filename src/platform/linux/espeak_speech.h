#pragma once
#include <vector>

#include "core/ports/speech.h"

namespace arkelon {

// The system voice through espeak-ng, played on the default sound device.
class EspeakSpeech final : public Speech {
public:
    void speak(std::string_view sentence) override;
};

// The sentence as the engine renders it: 16-bit mono samples, made without a sound device.
// Empty when there is no engine.
std::vector<short> renderSpeech(std::string_view sentence);

}  // namespace arkelon
