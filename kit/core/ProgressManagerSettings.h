#pragma once
// Settings of level progression: where the level scenes start in the build list, how the
// levels loop and when the level number is stored.

#include <string>

#include "kit/core/SettingsModule.h"

namespace nw {

class ProgressManagerSettings : public SettingsModule {
public:
    // Progression runs at all.
    bool Enabled = true;
    // Build index of the first level scene; scenes below it are not levels.
    int Level1IndexInBuild = 1;
    // Past the last level the number keeps growing and the scenes repeat; otherwise the number
    // stops at the last level.
    bool LoopLevels = true;
    // The repetition restarts at LoopStartLevel instead of level 1.
    bool ChangeLoopStartLevel = false;
    // First level (1-based, within the level scenes) of the repeated stretch.
    int LoopStartLevel = 1;
    // When the scene named "Splash" has loaded, load the current level at once.
    bool AutoLoadAtSplash = true;
    // Completing a level stores the next level number at once, before the win screen is left.
    bool IncreaseAtWinScreen = true;

    // 1.
    int Order() const override { return 1; }
    // "Progress Manager".
    std::string GetName() const override { return "Progress Manager"; }
    // "Level based progression that enables you to loop levels."
    std::string GetDescription() const override {
        return "Level based progression that enables you to loop levels.";
    }
};

}  // namespace nw
