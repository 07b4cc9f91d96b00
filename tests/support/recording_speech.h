#pragma once
// A Speech double that keeps every sentence it was asked to speak.
#include <string>
#include <vector>

#include "core/ports/speech.h"

namespace arkelon::test {

class RecordingSpeech final : public Speech {
public:
    void speak(std::string_view sentence) override { spoken.emplace_back(sentence); }
    std::vector<std::string> spoken;
};

}  // namespace arkelon::test
