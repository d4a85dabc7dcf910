/*
 * Tracks the routines and icon units of a consumable's animation and ends or hands them over on
 * request. Routines start and stop through one host component, so Initialize must supply it first.
 */
#include "kit/casual/ConsumableAnimation.h"

#include <algorithm>

#include "kit/casual/Consumable.h"
#include "kit/casual/ConsumableBar.h"

namespace nw {

void ConsumableAnimation::Initialize(Component* host) {
    player = host;
}

// Passes the held units to the caller and forgets them. It stops no routine, so running unit
// animations need StopUnitAnimations.
std::vector<Ref<UIRect>> ConsumableAnimation::GetAndClearHeldVisualUnits() {
    std::vector<Ref<UIRect>> units = heldVisualUnits;
    heldVisualUnits.clear();
    isUnitAnimationPlaying = false;
    return units;
}

void ConsumableAnimation::StopMainRoutine() {
    if (Component* host = player.Get()) host->StopRoutine(playingEnum);
}

void ConsumableAnimation::StopUnitAnimations() {
    Component* host = player.Get();
    // Without a host nothing can be stopped, and the handles stay listed.
    if (!host) return;
    for (const RoutineHandle& handle : runningUnitRoutines) host->StopRoutine(handle);
    runningUnitRoutines.clear();
}

void ConsumableAnimation::StopBarAnimationAndResetIt() {
    isBarPulseAnimationPlaying = false;
    if (Component* host = player.Get()) {
        // Routines stop before the colour and scale are restored, since one still running could
        // overwrite them.
        for (const RoutineHandle& handle : runningBarRoutines) host->StopRoutine(handle);
        runningBarRoutines.clear();
    }
    if (!lastConsumable) return;
    ConsumableBar* bar = lastConsumable->Bar.Get();
    if (!bar) return;
    if (Text* text = bar->AmountTXT()) text->SetColor(barTXTOriginalColor);
    if (UIRect* icon = bar->IconRect()) icon->GetTransform().SetLocalScale(Vector3(1));
}

Component* ConsumableAnimation::GetActiveHost() const {
    Component* host = player.Get();
    if (!host || !host->IsActiveAndEnabled() || host->IsDestroying()) return nullptr;
    return host;
}

// Gives an empty handle and starts nothing when the host is missing, inactive or being destroyed.
RoutineHandle ConsumableAnimation::StartOnHost(Routine routine) {
    Component* host = GetActiveHost();
    return host ? host->StartRoutine(std::move(routine)) : RoutineHandle();
}

// Drops finished handles and keeps the rest in order, so a list need not grow with each animation.
void ConsumableAnimation::ForgetEnded(std::vector<RoutineHandle>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const RoutineHandle& h) { return !h.IsRunning(); }),
               list.end());
}

}  // namespace nw
