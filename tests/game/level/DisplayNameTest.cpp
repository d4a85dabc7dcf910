/*
 * Checks that ToDisplayName splits joined words with spaces, turns underscores into spaces and
 * leaves spaced or empty names alone.
 */
#include <gtest/gtest.h>

#include "game/level/DisplayName.h"

namespace nw {
namespace {

TEST(DisplayNameTest, WordsOfANameAreSpaced) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // In a run of capitals only the last starts a word; a digit stays with the word before it.
    for (const Case& c :
         {Case{"VaultDoor", "Vault Door"}, Case{"LaserFence", "Laser Fence"},
          Case{"HallLamp", "Hall Lamp"}, Case{"RCCar", "RC Car"}, Case{"Door", "Door"},
          Case{"Vault Door", "Vault Door"}, Case{"Camera2Console", "Camera2 Console"},
          Case{"hall_lamp", "hall lamp"}, Case{"", ""}, Case{"VaultCamera", "Vault Camera"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToDisplayName(c.name), c.shown);
    }
}

}  // namespace
}  // namespace nw
