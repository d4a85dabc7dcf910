#pragma once
// Settings of the sound-effects player.

#include <string>

#include "kit/core/SettingsModule.h"

namespace nw {

class SFXPlayerSettings : public SettingsModule {
public:
    // The sound-effects player runs.
    bool Enabled = true;
    // Factor applied to every sound effect's volume.
    float VolumeScale = 1;
    // Mute state on a first run (before anything is stored).
    bool MutedByDefault = false;

    // 3.
    int Order() const override { return 3; }
    // "SFX Player".
    std::string GetName() const override { return "SFX Player"; }
    // "Play sound effects and control their volume and mute state."
    std::string GetDescription() const override {
        return "Play sound effects and control their volume and mute state.";
    }
};

}  // namespace nw
