/*
 * Matches distractables with a running distraction through two lists: those registered as
 * reachable and those already taken. Registration fills the first at any time, while the repeating
 * tick copies newcomers into the second and notifies them once. Stopping empties only the second,
 * so whoever is still registered is taken again on the next start.
 */
#include "game/guards/Distraction.h"

#include <algorithm>
#include <string>

#include "game/guards/Distractable.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/motion/Yielders.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Entity.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/physics/Collider.h"

namespace nw {

namespace {

// Linear search by identity; it keeps duplicates out of both lists.
bool Holds(const std::vector<Ref<Distractable>>& list, const Distractable* d) {
    return std::any_of(list.begin(), list.end(),
                       [d](const Ref<Distractable>& r) { return r == d; });
}

}  // namespace

void Distraction::Start() {
    if (startDistractionOnAwake) StartDistraction();
}

void Distraction::OnEnable() {
    CustomTrigger* trigger = noiseTrigger.Get();
    if (!trigger) return;
    // The connections are kept so that OnDisable detaches from this trigger even if noiseTrigger
    // has been reassigned meanwhile.
    enterConnection_ = trigger->OnEnter.Connect(this, [this](Collider* c) { OnNoiseEnter(c); });
    exitConnection_ = trigger->OnExit.Connect(this, [this](Collider* c) { OnNoiseExit(c); });
}

void Distraction::OnDisable() {
    enterConnection_.Disconnect();
    exitConnection_.Disconnect();
}

void Distraction::OnNoiseEnter(Collider* col) {
    if (!col) return;
    if (Distractable* d = col->GetEntity().GetComponent<Distractable>()) RegisterDistractable(d);
}

void Distraction::OnNoiseExit(Collider* col) {
    if (!col) return;
    if (Distractable* d = col->GetEntity().GetComponent<Distractable>()) UnRegisterDistractable(d);
}

void Distraction::StartDistraction() {
    active_ = true;
    Trace::Emit(trace_events::DistractionStarted, {{"name", GetEntity().GetName()}});
    OnDistractionStart.Invoke();
    // Written as a negated comparison so that NaN is caught too; distractionFrequency <= 0 would
    // let it through.
    if (!(distractionFrequency > 0)) {
        Log::Error("Distraction on \"" + GetEntity().GetPath() + "\": distractionFrequency is " +
                   std::to_string(distractionFrequency) + ", expected > 0; using 0.2");
        distractionFrequency = 0.2f;
    }
    // A second start reschedules the tick instead of adding a second, interleaved one.
    CancelInvoke("DistractTargets");
    InvokeRepeating("DistractTargets", 0, distractionFrequency);
    if (autoEndDistraction) {
        // The old countdown must go first, or it would cut the new run short: with a duration of 5
        // s, a restart at 3 s would end at 5 s instead of 8 s.
        StopRoutine(endingDistractionEnumerator);
        endingDistractionEnumerator = StartRoutine(C_EndingDistraction(), "C_EndingDistraction");
    }
}

void Distraction::StopDistraction() {
    // Cleared before the event, so its handlers see IsActive() false while distractedTargets still
    // lists those taken.
    active_ = false;
    Trace::Emit(trace_events::DistractionEnded, {{"name", GetEntity().GetName()}});
    OnDistractionEnd.Invoke();
    CancelInvoke("DistractTargets");
    // Taken out first: a listener reacting to its end may already be taken again.
    std::vector<Ref<Distractable>> taken = std::move(distractedTargets);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    distractedTargets.clear();
    for (const Ref<Distractable>& d : taken) {
        if (Distractable* target = d.Get()) target->StopDistraciton();
    }
    StopRoutine(endingDistractionEnumerator);
}

void Distraction::RegisterDistractable(Distractable* distractable) {
    if (!distractable || Holds(distractables, distractable)) return;
    // Destroyed entries are swept out on each real addition, so they don't pile up.
    std::erase_if(distractables, [](const Ref<Distractable>& r) { return !r; });
    distractables.emplace_back(distractable);
}

// Passing null removes just the destroyed entries.
void Distraction::UnRegisterDistractable(Distractable* distractable) {
    std::erase_if(distractables,
                  [distractable](const Ref<Distractable>& r) { return !r || r == distractable; });
}

void Distraction::ReleaseDistractable(Distractable* distractable) {
    std::erase_if(distractedTargets,
                  [distractable](const Ref<Distractable>& r) { return !r || r == distractable; });
}

Vector3 Distraction::GetPointPosition(const Ref<Entity>& point, const char* field) const {
    if (Entity* e = point.Get()) return e->GetTransform().GetPosition();
    // Both points share this flag, so only the first missing one is logged.
    if (!pointWarned_) {
        pointWarned_ = true;
        Log::Error("Distraction on \"" + GetEntity().GetPath() + "\": " + field +
                   " is not set; using the distraction's own position");
    }
    return GetTransform().GetPosition();
}

Vector3 Distraction::GetDistractionDestinationPoint() const {
    Vector3 p = GetPointPosition(distractionDestinationPoint, "distractionDestinationPoint");
    if (distractionPointRadius > 0) {
        const Vector2 offset = Random::InsideUnitCircle() * distractionPointRadius;
        // The flat offset's y goes to world z and height stays unchanged: with radius 2, a draw of
        // (0.5, -0.25) moves the point by +1 in x and -0.5 in z.
        p.x += offset.x;
        p.z += offset.y;
    }
    return p;
}

Vector3 Distraction::GetDistractionLookPoint() const {
    return GetPointPosition(distractionLookPoint, "distractionLookPoint");
}

void Distraction::DistractTargets() {
    // A snapshot: a distractable taken may make others register or leave during the call.
    const std::vector<Ref<Distractable>> registered = distractables;
    for (const Ref<Distractable>& r : registered) {
        Distractable* d = r.Get();
        if (!d || Holds(distractedTargets, d)) continue;
        // Recorded before the call, so that a handler calling ReleaseDistractable finds the entry
        // to remove; added afterwards, it would stay taken.
        distractedTargets.emplace_back(d);
        d->StartDistraction(this, runToDistraction);
    }
}

// An earlier StopDistraction cancels this wait through endingDistractionEnumerator.
Routine Distraction::C_EndingDistraction() {
    co_await Yielders::GetWaitForSeconds(distractionDuration);
    StopDistraction();
}

}  // namespace nw
