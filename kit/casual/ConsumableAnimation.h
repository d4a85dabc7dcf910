#pragma once
// Run-time state shared by a consumable's bar animations: the host that runs their frame
// routines, the icon units on screen, the routine handles and the bar's saved look. One
// object per consumable; it is neither copied nor moved, because its routines refer to it.

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/UIRect.h"

namespace nw {

struct Consumable;

class ConsumableAnimation {
public:
    ConsumableAnimation() = default;
    virtual ~ConsumableAnimation() = default;
    ConsumableAnimation(const ConsumableAnimation&) = delete;
    ConsumableAnimation& operator=(const ConsumableAnimation&) = delete;

    // The component that hosts the frame routines; they stop with it.
    Ref<Component> player;
    // Units are on screen (the newest run has not ended).
    bool isUnitAnimationPlaying = false;
    // The bar icon's pulse routine is running.
    bool isBarPulseAnimationPlaying = false;
    // A bar-count routine is driving the number.
    bool isBarCountAnimationPlaying = false;
    // Units currently on screen, taken from the consumable's pool.
    std::vector<Ref<UIRect>> heldVisualUnits;
    // The consumable animated last, or nullptr; it must outlive the host's routines.
    Consumable* lastConsumable = nullptr;
    // The newest run's main routine.
    RoutineHandle playingEnum;
    // Unit routines and bar-pulse routines started and not yet stopped here.
    std::vector<RoutineHandle> runningUnitRoutines;
    std::vector<RoutineHandle> runningBarRoutines;
    // The newest bar-count routine, and the one that currently drives the number.
    RoutineHandle runningBarCountRoutine;
    RoutineHandle lastBarCountRoutine;
    // The canvas rect, found from the first unit on first use.
    Ref<UIRect> canvasRT;
    // Runs started so far.
    std::int32_t animationsPlayed = 0;
    // The bar text's colour before the pulse tinted it.
    Color barTXTOriginalColor;

    // Sets the host of the animation's frame routines (may be called again).
    void Initialize(Component* host);
    // A copy of the units on screen; the list is emptied and isUnitAnimationPlaying is false.
    std::vector<Ref<UIRect>> GetAndClearHeldVisualUnits();
    // Units are on screen.
    bool IsUnitAnimationPlaying() const { return isUnitAnimationPlaying; }
    // Stops the newest run's main routine (its units stay taken).
    void StopMainRoutine();
    // Stops every recorded unit routine and forgets them; nothing without a host.
    void StopUnitAnimations();
    // Stops the bar-pulse routines and gives the last consumable's bar its text colour and
    // icon scale (1, 1, 1) back.
    void StopBarAnimationAndResetIt();

protected:
    // The host when it can run routines now, else nullptr.
    Component* GetActiveHost() const;
    // Starts routine on the host and returns its handle (empty without an active host).
    RoutineHandle StartOnHost(Routine routine);
    // Drops handles of routines that have ended from list, so that long sessions do not
    // keep one handle per animation ever played.
    static void ForgetEnded(std::vector<RoutineHandle>& list);
};

}  // namespace nw
