#pragma once
#include "core/ports/speech.h"

namespace arkelon {

// Shows the wait cursor while another Speech speaks, since speaking blocks the window.
class WaitCursorSpeech final : public Speech {
public:
    explicit WaitCursorSpeech(Speech& voice) : voice_(voice) {}
    void speak(std::string_view sentence) override;

private:
    Speech& voice_;
};

}  // namespace arkelon
