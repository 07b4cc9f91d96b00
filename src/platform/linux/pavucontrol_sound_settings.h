#pragma once
#include "core/ports/sound_settings.h"

namespace arkelon {

// The PulseAudio volume control, when installed.
class PavucontrolSoundSettings final : public SoundSettings {
public:
    void open() override;
};

}  // namespace arkelon
