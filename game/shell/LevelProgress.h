#pragma once
// What the level select knows of the player's progress: the furthest level reached is the
// progression's stored level number. Playing an earlier level again moves that number back,
// so the furthest number is then also kept under a key of its own and never lost; a level is
// completed below the furthest, open at it and locked beyond it.

namespace nw {

class LevelProgress {
public:
    // Kept while the player replays a level below the furthest one.
    static inline const char* const FurthestLevelKey = "NIGHTWIRE_FURTHEST_LEVEL";

    enum class CardState { Completed, Open, Locked };

    // The furthest level number reached (at least 1): the progression's stored number or the
    // one kept during a replay, whichever is larger.
    static int GetFurthestLevel();
    // The state of the card of level (1 .. the number of level scenes).
    static CardState GetCardState(int level);
    // Loads level through the progression, keeping the furthest number; false (and nothing
    // happens) for a locked or out-of-range level.
    static bool PlayLevel(int level);
};

}  // namespace nw
