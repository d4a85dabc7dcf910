/*
 * Keeps one shared list of holder addresses and, after each change, sets the time scale from
 * whether that list is empty.
 */
#include "game/shell/PlayPause.h"

#include <algorithm>
#include <vector>

#include "platform/core/Time.h"

namespace nw {

namespace {

std::vector<const void*>& Holders() {
    static std::vector<const void*> holders;
    return holders;
}

// Writes exactly 0 or 1, so a different scale set elsewhere is overwritten, not restored.
void Apply() {
    Time::SetTimeScale(Holders().empty() ? 1.0f : 0.0f);
}

}  // namespace

void PlayPause::Hold(const void* holder) {
    // Refusing duplicates lets a single Release undo repeated Holds.
    if (!holder || IsHeldBy(holder)) return;
    Holders().push_back(holder);
    Apply();
}

void PlayPause::Release(const void* holder) {
    auto& holders = Holders();
    auto it = std::find(holders.begin(), holders.end(), holder);
    if (it == holders.end()) return;
    holders.erase(it);
    Apply();
}

bool PlayPause::IsPaused() {
    return !Holders().empty();
}

bool PlayPause::IsHeldBy(const void* holder) {
    const auto& holders = Holders();
    return std::find(holders.begin(), holders.end(), holder) != holders.end();
}

void PlayPause::Reset() {
    Holders().clear();
    Apply();
}

}  // namespace nw
