#pragma once
// Generation-checked slot table behind the voice handles of the audio devices. A device keeps
// its per-voice data in a vector indexed by slot; this table says which slots are live and
// which handles still match them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioVoiceHandle.h"

namespace nw {

class AudioVoiceSlots {
public:
    // Takes a free slot (reusing released ones first) and returns its handle.
    AudioVoiceHandle Allocate();
    // Frees the slot of a live handle and bumps its generation; false for a stale handle.
    bool Release(AudioVoiceHandle handle);
    // Slot index of a live handle, or -1 when the handle is stale or unset.
    int Find(AudioVoiceHandle handle) const;
    // True when slot index holds a live voice.
    bool IsLive(std::size_t index) const { return index < slots_.size() && slots_[index].live; }
    // Number of live slots.
    int GetLiveCount() const { return liveCount_; }
    // Number of slots ever made; slot indices are below this.
    std::size_t GetSlotCount() const { return slots_.size(); }

private:
    struct Slot {
        std::uint32_t generation = 0;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    int liveCount_ = 0;
};

}  // namespace nw
