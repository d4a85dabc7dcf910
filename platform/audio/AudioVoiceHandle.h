#pragma once
// Names one voice of an AudioDevice. A handle outlives its voice safely: once the voice is
// destroyed its slot gets a new generation, so the old handle matches nothing.

#include <cstdint>

namespace nw {

struct AudioVoiceHandle {
    // Slot of the voice inside its device.
    std::uint32_t index = 0;
    // Generation of the slot when the voice was made; 0 means "no voice".
    std::uint32_t generation = 0;

    // True for a handle that was handed out by a device (it may since have gone stale).
    bool IsSet() const { return generation != 0; }
    bool operator==(const AudioVoiceHandle&) const = default;
};

}  // namespace nw
