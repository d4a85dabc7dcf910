/*
 * Hands out slot indices paired with a generation number, so that a handle kept after Release no
 * longer matches. Released indices go onto a free list that Allocate pops from the end; slots_
 * itself does not shrink, which keeps indices stable for the device's own per-voice data.
 */
#include "platform/audio/AudioVoiceSlots.h"

namespace nw {

namespace {
std::uint32_t NextGeneration(std::uint32_t generation) {
    // 0 marks an unset handle, so it is skipped when the counter wraps.
    ++generation;
    return generation == 0 ? 1 : generation;
}
}  // namespace

AudioVoiceHandle AudioVoiceSlots::Allocate() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{NextGeneration(0), false});
    }
    slots_[index].live = true;
    ++liveCount_;
    return AudioVoiceHandle{index, slots_[index].generation};
}

bool AudioVoiceSlots::Release(AudioVoiceHandle handle) {
    int index = Find(handle);
    if (index < 0) return false;
    Slot& slot = slots_[index];
    slot.live = false;
    // A new slot 0 has generation 1. Releasing it makes that 2, so the old handle {0, 1} fails in
    // Find and the slot's next user gets {0, 2}.
    slot.generation = NextGeneration(slot.generation);
    free_.push_back(static_cast<std::uint32_t>(index));
    --liveCount_;
    return true;
}

int AudioVoiceSlots::Find(AudioVoiceHandle handle) const {
    if (!handle.IsSet() || handle.index >= slots_.size()) return -1;
    const Slot& slot = slots_[handle.index];
    if (!slot.live || slot.generation != handle.generation) return -1;
    return static_cast<int>(handle.index);
}

}  // namespace nw
