#pragma once
// Names as a player reads them. Level data names devices and watchers in one word with
// capitals ("VaultDoor", "LaserFence"), which is also the name analytics report; on screen
// the words are spaced ("Vault Door").

#include <string>

namespace nw {

// Puts a space before each capital that starts a new word: after a lower-case letter or a
// digit, or before the last capital of a run of them ("RCCar" -> "RC Car"). Underscores read
// as spaces; names that already have spaces are kept as they are.
std::string ToDisplayName(const std::string& name);

}  // namespace nw
