#pragma once
// Preference-store key names of the game's own counters.

#include <string>

namespace nw {

class PlayerPrefKeys {
public:
    // Level number counter written by the level manager on each win.
    static inline const std::string CurrentLevel = "CURRENT_LEVEL";
    // Level index counter written by the level manager on each win.
    static inline const std::string LevelIndex = "LEVEL_INDEX";
    // Tutorial progress key (reserved; nothing reads or writes it).
    static inline const std::string CurrentTutorial = "TUTORIAL_INDEX";
};

}  // namespace nw
