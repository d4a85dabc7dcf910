/*
 * Runs an increase as cooperating frame routines. Play settles what stopped routines left behind
 * and starts C_Play, which gathers and places the units, works out a timetable and starts the
 * unit, count and, if none is running, pulse routines. The count and the return of units to the
 * pool follow precomputed times, so the sums in C_Play must match the waits in C_Unit. Only the
 * pulse reacts to an event, the unitJustHitBar flag raised by an arriving unit. Overlapping runs
 * share the flags, the list of held units and the bar.
 */
#include "kit/casual/ConsumableIncreaseAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "kit/audio/SFXPlayer.h"
#include "kit/casual/Consumable.h"
#include "kit/casual/ConsumableBar.h"
#include "kit/motion/MotionEquations.h"
#include "kit/motion/Yielders.h"
#include "platform/base/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace nw {

namespace {

// Durations and delays at or below this are skipped.
constexpr float kMinDuration = 0.0001f;
// Length of one icon pulse.
constexpr float kPulseDuration = 0.25f;

// Lets a routine learn its own id without suspending (the scheduler sets the id before the
// routine first runs).
struct CurrentRoutineId {
    std::uint64_t id = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept {
        id = h.promise().id;
        // Returning false resumes the routine at once, so C_BarCount takes over the number in the
        // same frame in which its delay ends.
        return false;
    }
    std::uint64_t await_resume() const noexcept { return id; }
};

double Now() {
    return Time::GetTimeExact();
}

void PlaySound(const SFXClip& sound) {
    // A record without a clip is silent; the sounds built by MakeSound start out that way.
    if (AudioClip* clip = sound.GetClip()) {
        SFXPlayer::Play(clip, sound.GetVolume(), sound.GetPitch());
    }
}

// False for an empty list, so a raised pulse flag with no recorded routine counts as left behind.
bool AnyRunning(const std::vector<RoutineHandle>& handles) {
    return std::any_of(handles.begin(), handles.end(),
                       [](const RoutineHandle& h) { return h.IsRunning(); });
}

}  // namespace

int ConsumableIncreaseAnimation::GetVisualUnitsCount(const ConsumableIncreaseAnimationData& data,
                                                     float addedUnits) {
    // With 10 visuals per 100 units, 250 added units want 25 icons, and 1 added unit gives 0.1,
    // rounded up to 1.
    const float wanted =
        std::ceil(addedUnits / 100.0f * static_cast<float>(data.VisualsPer100Units));
    // Clamped in floats first: a huge increase must not overflow the integer.
    int n = static_cast<int>(std::clamp(wanted, -1.0f, 1.0e6f));
    // The minimum is applied before the maximum, so a positive maximum wins when the two conflict:
    // minimum 5 with maximum 3 gives 3.
    if (n < data.MinimumVisualUnits) n = data.MinimumVisualUnits;
    if (data.MaximumVisualUnits > 0 && n > data.MaximumVisualUnits) n = data.MaximumVisualUnits;
    return std::max(n, 0);
}

float ConsumableIncreaseAnimation::GetShowingUnitsRadius(
    const ConsumableIncreaseAnimationData& data, bool forceRefresh) {
    if (cachedShowingUnitRadiusDimension < 0 || forceRefresh) {
        float dimension;
        if (const UIRect* canvas = canvasRT.Get()) {
            // The screen rect is the canvas rect with its scale applied, in pixels.
            const Rect2D rect = canvas->GetScreenRect();
            dimension = std::min(rect.width, rect.height);
        } else {
            dimension = static_cast<float>(std::min(Screen::GetWidth(), Screen::GetHeight()));
        }
        // Half the shorter side is cached apart from the radius, so a new percentage is applied
        // without measuring the canvas again. A side of 1080 gives 540, and a percentage of 0.2
        // then gives a radius of 108 pixels.
        cachedShowingUnitRadiusDimension = dimension * 0.5f;
    }
    const float percentage = data.ShowingUnitsRadiusPercentage;
    if (cachedShowingUnitRadius < 0 || forceRefresh ||
        std::abs(cachedShowingUnitRadiusPercentage - percentage) > 0.001f) {
        cachedShowingUnitRadius =
            percentage > kMinDuration ? percentage * cachedShowingUnitRadiusDimension : 0;
        cachedShowingUnitRadiusPercentage = percentage;
    }
    return cachedShowingUnitRadius;
}

void ConsumableIncreaseAnimation::Play(const ConsumableIncreaseAnimationData& data,
                                       Consumable& consumable, float addedUnits,
                                       const std::vector<Ref<UIRect>>* alreadyHeldVisualUnits) {
    Component* host = GetActiveHost();
    if (!host) {
        // Nothing can fly, but the balance must still be shown and no unit may be lost.
        if (alreadyHeldVisualUnits) {
            consumable.AnimationUnitsPool.ReleaseUnits(*alreadyHeldVisualUnits, false);
        }
        if (ConsumableBar* bar = consumable.Bar.Get()) bar->SetAmount(consumable.GetUnits());
        return;
    }
    // Routines stop with their host (disabled or deactivated); the flags and units they left
    // behind would otherwise block pulses and keep units on screen for good.
    if (isUnitAnimationPlaying && !playingEnum.IsRunning()) {
        consumable.AnimationUnitsPool.ReleaseUnits(GetAndClearHeldVisualUnits(), false);
    }
    if (isBarPulseAnimationPlaying && !AnyRunning(runningBarRoutines)) {
        StopBarAnimationAndResetIt();
    }
    if (isBarCountAnimationPlaying && !lastBarCountRoutine.IsRunning()) {
        isBarCountAnimationPlaying = false;
    }

    // One copy serves all routines of the run and lives until the last of them lets go, so the
    // caller may change or destroy its record as soon as Play returns.
    auto shared = std::make_shared<const ConsumableIncreaseAnimationData>(data);
    std::optional<std::vector<Ref<UIRect>>> takenOver;
    // Copied because the pointer may refer to a local vector of the caller, as in
    // ConsumableAnimator::PlayIncrease, which is gone before the run ends.
    if (alreadyHeldVisualUnits) takenOver = *alreadyHeldVisualUnits;
    playingEnum = host->StartRoutine(
        C_Play(std::move(shared), &consumable, addedUnits, std::move(takenOver)));
}

Routine ConsumableIncreaseAnimation::C_Play(DataPtr dataPtr, Consumable* consumable,
                                            float addedUnits,
                                            std::optional<std::vector<Ref<UIRect>>> takenOver) {
    // The reference stays valid across suspensions because dataPtr is a by-value parameter, kept
    // in the coroutine frame.
    const ConsumableIncreaseAnimationData& data = *dataPtr;
    // The run's own number, compared at the end to tell whether a newer run has started meanwhile.
    const std::int32_t run = ++animationsPlayed;
    isUnitAnimationPlaying = true;
    const int wanted = GetVisualUnitsCount(data, addedUnits);
    DynamicPool<UIRect>& pool = consumable->AnimationUnitsPool;

    std::vector<Ref<UIRect>> units;
    if (takenOver) {
        for (const Ref<UIRect>& unit : *takenOver) {
            if (!unit) continue;  // destroyed with its scene; it cannot fly again
            // Units taken over are used first and the surplus goes back: with 8 taken over and 5
            // wanted, 5 fly and 3 return to the pool. With fewer than wanted, the pool fills the
            // gap below.
            if (static_cast<int>(units.size()) < wanted) {
                units.push_back(unit);
            } else {
                pool.ReleaseUnit(unit, false);
            }
        }
    }
    const int missing = wanted - static_cast<int>(units.size());
    if (missing > 0) {
        for (const Ref<UIRect>& unit : pool.RequestUnits(missing, nullptr, true)) {
            if (unit) units.push_back(unit);
        }
    }
    // Appended rather than assigned, since units of an earlier run may still be in the list.
    heldVisualUnits.insert(heldVisualUnits.end(), units.begin(), units.end());
    // A pool that cannot give every unit asked for flies the ones it gave.
    const int n = static_cast<int>(units.size());

    if (n > 0 && !canvasRT) {
        // The canvas is taken to be two levels above a unit: the unit's parent is its container,
        // and the container's parent carries the rect.
        if (Transform* parent = units.front()->GetTransform().GetParent()) {
            if (Transform* grandParent = parent->GetParent()) {
                canvasRT = grandParent->GetEntity().GetComponent<UIRect>();
            }
        }
    }
    // An overlay canvas sits at the screen centre, which stands in for a canvas without rect.
    const Vector3 canvasPosition =
        canvasRT ? canvasRT->GetTransform().GetPosition()
                 : Vector3(Screen::GetWidth() * 0.5f, Screen::GetHeight() * 0.5f, 0);
    // A custom position gives only x and y; z comes from the canvas so that the units stay at its
    // depth.
    const Vector3 centre = data.ShowingUnitsCustomPosition
                               ? Vector3(data.ShowingUnitsCustomPosition->x,
                                         data.ShowingUnitsCustomPosition->y, canvasPosition.z)
                               : canvasPosition;
    const float radius = GetShowingUnitsRadius(data, false);
    for (const Ref<UIRect>& unit : units) {
        Transform& t = unit->GetTransform();
        // At scale zero a unit stays invisible through the start delay and its own spawn delay,
        // until C_Unit grows it.
        t.SetLocalScale(Vector3(0));
        Vector3 position = centre;
        if (radius > kMinDuration) {
            const Vector2 offset = Random::InsideUnitCircle() * radius;
            position.x += offset.x;
            position.y += offset.y;
        }
        t.SetPosition(position);
    }

    if (data.ShowingAnimationStartDelay > kMinDuration) {
        co_await Yielders::GetWaitForSeconds(data.ShowingAnimationStartDelay);
    }

    const bool afterAll = data.UnitsHideStartBehaviour == HideStartBehaviour::AfterAllShow;
    const float c = n > 0 ? static_cast<float>(n - 1) : 0.0f;
    const float move = data.MoveToBar ? data.HidingUnitsMovementDuration : 0.0f;
    // countDelay is the time until the first unit arrives and spread the time from the first
    // arrival to the last. With the default record and 10 units, countDelay is 0.75 + 0 + 0.5 =
    // 1.25 s, spread is 0.07 * 9 = 0.63 s and total is 1.88 s. A new wait in C_Unit must be added
    // here too, or the number and the release of units drift from what is on screen.
    float countDelay = 0;
    float spread = 0;
    if (n > 0) {
        if (afterAll) {
            countDelay = data.HidingUnitsDelay + data.ShowingSignleUnitDuration +
                         data.ShowingUnitsInterval * c + move;
            spread = data.HidingUnitsInterval * c;
        } else {
            countDelay = data.ShowingSignleUnitDuration + data.HidingUnitsDelay + move;
            spread = data.ShowingUnitsInterval * c;
        }
    }
    const float total = countDelay + spread;

    // The target is read once for the whole run, so units do not follow an icon that moves later.
    // Without a bar or icon it stays empty and the units vanish where they are.
    std::optional<Vector3> hidingTarget;
    if (data.MoveToBar) {
        ConsumableBar* bar = consumable->Bar.Get();
        if (UIRect* icon = bar ? bar->IconRect() : nullptr) {
            hidingTarget = icon->GetTransform().GetPosition();
        }
    }

    ForgetEnded(runningUnitRoutines);
    int lastSoundUnit = 0;
    for (int i = 0; i < n; ++i) {
        bool sound = i == 0;
        // With SingleUnitSoundSkips at 1, units 0, 2, 4 and so on make a sound; at 0, every unit
        // does.
        if (i > 0 && i - lastSoundUnit > data.SingleUnitSoundSkips) sound = true;
        if (sound) lastSoundUnit = i;
        const float spawnDelay = data.ShowingUnitsInterval * static_cast<float>(i);
        // The wait counts from the moment a unit is fully shown. For AfterAllShow, the middle term
        // makes up for the later units' spawn delays: with 3 units and both intervals at 0.07,
        // each waits 0.14 s and they leave 0.07 s apart, the first just as the last has appeared.
        const float hideDelay =
            afterAll ? data.HidingUnitsDelay +
                           data.ShowingUnitsInterval * static_cast<float>(n - 1 - i) +
                           data.HidingUnitsInterval * static_cast<float>(i)
                     : data.HidingUnitsDelay;
        // A lone unit is First, not Last, so the group sounds still play.
        const UnitPosition position = i == 0       ? UnitPosition::First
                                      : i == n - 1 ? UnitPosition::Last
                                                   : UnitPosition::Middle;
        runningUnitRoutines.push_back(StartOnHost(
            C_Unit(dataPtr, units[i], spawnDelay, hideDelay, hidingTarget, position, sound)));
    }

    // One pulse routine serves overlapping runs. A second one would read the already tinted text
    // colour as the original, which is also why the bar is reset before a new pulse starts.
    if (!isBarPulseAnimationPlaying) {
        StopBarAnimationAndResetIt();
        ForgetEnded(runningBarRoutines);
        runningBarRoutines.push_back(StartOnHost(C_BarPulse(consumable, dataPtr, n)));
    }
    // The count lasts from the first arrival to the end of the last icon pulse's rise, 0.63 + 0.25
    // = 0.88 s in the example above. When another count is already driving the number, a duration
    // of 0 makes this one jump straight to its target.
    const float countDuration = isBarCountAnimationPlaying ? 0.0f : spread + kPulseDuration;
    runningBarCountRoutine = StartOnHost(C_BarCount(consumable, countDelay, countDuration));

    lastConsumable = consumable;
    // Units vanish after they arrive; they go back to the pool only once they have vanished,
    // or a unit handed out again could still be shrunk by this run.
    const double end =
        Now() + total +
        (data.HidingSignleUnitDuration > kMinDuration ? data.HidingSignleUnitDuration : 0.0f);
    while (Now() < end) co_await NextFrame{};

    // Units are removed one by one because the list may also hold units of other runs.
    for (const Ref<UIRect>& unit : units) {
        auto it = std::find(heldVisualUnits.begin(), heldVisualUnits.end(), unit);
        if (it != heldVisualUnits.end()) heldVisualUnits.erase(it);
    }
    pool.ReleaseUnits(units, false);
    // An older run that ends late must not lower the flag while a newer one has units on screen.
    if (animationsPlayed == run) isUnitAnimationPlaying = false;
}

// Takes one unit through its spawn delay, growth, hide delay, flight and vanishing. The unit can
// be destroyed with its scene during any suspension, so it is tested again after each one before
// it is touched.
Routine ConsumableIncreaseAnimation::C_Unit(DataPtr dataPtr, Ref<UIRect> unit, float spawnDelay,
                                            float hideDelay, std::optional<Vector3> hidingTarget,
                                            UnitPosition position, bool playSound) {
    const ConsumableIncreaseAnimationData& data = *dataPtr;
    const bool first = position == UnitPosition::First;
    if (spawnDelay > kMinDuration) co_await Yielders::GetWaitForSeconds(spawnDelay);

    if (playSound) PlaySound(data.SingleUnitShowAC);
    if (first) PlaySound(data.GroupShowAC);
    const float showDuration = data.ShowingSignleUnitDuration;
    if (showDuration > kMinDuration) {
        // Progress comes from the clock, not from a frame count, so a slow frame skips ahead
        // instead of stretching the phase beyond the time planned in C_Play.
        const double start = Now();
        for (;;) {
            const float t = static_cast<float>((Now() - start) / showDuration);
            if (t >= 1) break;
            if (!unit) co_return;
            unit->GetTransform().SetLocalScale(data.ShowingUnitsScale *
                                               Ease(t, data.ShowEasingType));
            co_await NextFrame{};
        }
    }
    if (!unit) co_return;
    unit->GetTransform().SetLocalScale(Vector3(1));

    if (hideDelay > kMinDuration) co_await Yielders::GetWaitForSeconds(hideDelay);

    if (hidingTarget) {
        if (playSound) PlaySound(data.SingleUnitMoveAC);
        if (first) PlaySound(data.GroupMoveAC);
        const float moveDuration = data.HidingUnitsMovementDuration;
        if (moveDuration > kMinDuration) {
            if (!unit) co_return;
            const Vector3 from = unit->GetTransform().GetPosition();
            const double start = Now();
            for (;;) {
                const float t = static_cast<float>((Now() - start) / moveDuration);
                if (t >= 1) break;
                if (!unit) co_return;
                const float e = Ease(t, data.MoveEasingType);
                Transform& tr = unit->GetTransform();
                // Progress is not clamped here, so an easing value below 0 or above 1 carries the
                // unit past an endpoint.
                tr.SetPosition(from + (*hidingTarget - from) * e);
                tr.SetLocalScale(data.ShowingUnitsScale +
                                 (data.ReachBarUnitsScale - data.ShowingUnitsScale) * e);
                co_await NextFrame{};
            }
        }
        if (!unit) co_return;
        // The loop leaves without drawing progress 1, so the end state is set here; this also
        // covers a flight without duration.
        unit->GetTransform().SetPosition(*hidingTarget);
        unit->GetTransform().SetLocalScale(data.ReachBarUnitsScale);
        // A single flag is enough: several arrivals within one frame count as one hit for the
        // pulse.
        unitJustHitBar = true;
    }

    if (playSound) PlaySound(data.SingleUnitHideAC);
    if (first) PlaySound(data.GroupHideAC);
    if (!unit) co_return;
    const float hideDuration = data.HidingSignleUnitDuration;
    if (hideDuration > kMinDuration) {
        const double start = Now();
        for (;;) {
            const float t = static_cast<float>((Now() - start) / hideDuration);
            if (t >= 1) break;
            if (!unit) co_return;
            unit->GetTransform().SetLocalScale(Vector3(1.0f - Ease(t, data.HideEasingType)));
            co_await NextFrame{};
        }
    }
    // Leaves the unit invisible until C_Play returns it to the pool, and hides it at once when the
    // vanishing has no duration.
    if (unit) unit->GetTransform().SetLocalScale(Vector3(0));
}

Routine ConsumableIncreaseAnimation::C_BarPulse(Consumable* consumable, DataPtr dataPtr,
                                                int units) {
    const ConsumableIncreaseAnimationData& data = *dataPtr;
    isBarPulseAnimationPlaying = true;
    if (ConsumableBar* bar = consumable->Bar.Get()) {
        if (Text* text = bar->AmountTXT()) barTXTOriginalColor = text->GetColor();
    }
    // A run without units has no arrival to wait for, so its pulse starts immediately.
    if (units > 0) {
        while (!unitJustHitBar) co_await NextFrame{};
    }
    const double start = Now();
    // iconStart moves forward with later arrivals, while start stays fixed for the text tint.
    double iconStart = start;
    for (;;) {
        const double now = Now();
        // Ends only when no units are on screen and the last pulse has had its rise and fall, 0.25
        // s each.
        if (!isUnitAnimationPlaying && now >= iconStart + 2.0 * kPulseDuration) {
            isBarPulseAnimationPlaying = false;
            co_return;
        }
        if (unitJustHitBar) {
            // A hit in the first half of the rise is absorbed; a later one restarts the pulse a
            // tenth of the way in, so the icon visibly reacts. With arrivals at 0, 0.07 and 0.14
            // s, the second is absorbed and the third restarts it, being past 0.125 s.
            if (now > iconStart + 0.5 * kPulseDuration) iconStart = now - 0.1 * kPulseDuration;
            unitJustHitBar = false;
        }
        const float t = static_cast<float>((now - iconStart) / kPulseDuration);
        // Up and down in a triangle: t of 0.5 gives 0.5, 1 gives the peak, 1.5 gives 0.5 again,
        // and from 2 on it stays 0.
        const float p = Clamp01(t > 1 ? 2 - t : t);
        if (ConsumableBar* bar = consumable->Bar.Get()) {
            if (UIRect* icon = bar->IconRect()) {
                icon->GetTransform().SetLocalScale(
                    Vector3(1) + (data.BarUnitIconIncreaseScale - Vector3(1)) * p);
            }
            if (Text* text = bar->AmountTXT()) {
                // During a rise the tint is timed from start, so a restarted pulse does not drop
                // the colour back; during a fall it fades together with the icon.
                const float colorT =
                    t > 1 ? 2 - t : static_cast<float>((now - start) / kPulseDuration);
                text->SetColor(Lerp(barTXTOriginalColor, data.BarInreasingColor, colorT));
            }
        }
        co_await NextFrame{};
    }
}

Routine ConsumableIncreaseAnimation::C_BarCount(Consumable* consumable, float delay,
                                                float duration) {
    // Read before the delay, so the count ends at the balance as it stood when this routine began.
    const float target = consumable->GetUnits();
    if (delay > kMinDuration) co_await Yielders::GetWaitForSeconds(delay);

    const std::uint64_t self = co_await CurrentRoutineId{};
    // The takeover happens after the delay, so an earlier count keeps running until this run's
    // first unit is due. Stopping it then keeps two routines from writing different numbers in
    // turn.
    if (lastBarCountRoutine.IsValid() && lastBarCountRoutine.GetId() != self) {
        if (Component* host = player.Get()) host->StopRoutine(lastBarCountRoutine);
    }
    lastBarCountRoutine = RoutineHandle(self);
    isBarCountAnimationPlaying = true;
    const ConsumableBar* startBar = consumable->Bar.Get();
    // Starting from the number on display keeps it from jumping when an earlier count was cut
    // short.
    const float from = startBar ? startBar->GetAmount() : target;
    const double start = Now();
    for (;;) {
        const double elapsed = Now() - start;
        // Tested before the division below, so a duration of 0 never divides.
        if (elapsed >= duration) break;
        if (ConsumableBar* bar = consumable->Bar.Get()) {
            // Truncated to show whole numbers on the way: from 100 to 150, a quarter through gives
            // 112.5 and shows 112.
            bar->SetAmount(std::trunc(Lerp(from, target, static_cast<float>(elapsed / duration))));
        }
        co_await NextFrame{};
    }
    // Writes the exact balance, including a fraction the truncated steps left out.
    if (ConsumableBar* bar = consumable->Bar.Get()) bar->SetAmount(target);
    isBarCountAnimationPlaying = false;
}

float ConsumableIncreaseAnimation::Ease(float t, const EasingType& easing) const {
    return MotionEquations::GetEaseFloat(t, easing.Easing, easingParameters);
}

}  // namespace nw
