#pragma once
// Something that draws guards away from their patrol. While active it hands itself, every
// distractionFrequency seconds, to each registered distractable it has not yet taken; when it
// stops it tells each one it took that it is over. Distractables register through its noise
// volume, their hearing volume or their vision cone, whether it is active or not.

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Collider;
class CustomTrigger;
class Distractable;
class Entity;

class Distraction : public Component {
public:
    // Period of the distracting tick while active, seconds (> 0).
    float distractionFrequency = 0.2f;
    // The noise volume (optional): distractables whose collider enters it are registered.
    Ref<CustomTrigger> noiseTrigger;
    // What distracted guards turn to look at.
    Ref<Entity> distractionLookPoint;
    // Where distracted guards go.
    Ref<Entity> distractionDestinationPoint;
    // Radius of the random scatter of destinations; 0 or less means none.
    float distractionPointRadius = 0;
    // Ends by itself distractionDuration seconds after starting.
    bool autoEndDistraction = false;
    // Starts before the first frame.
    bool startDistractionOnAwake = false;
    // Handed to distracted guards: run (true) or walk to the distraction.
    bool runToDistraction = false;
    // Lifetime in seconds when autoEndDistraction is set.
    float distractionDuration = 0;
    // Raised when the distraction starts.
    GameEvent OnDistractionStart;
    // Raised when the distraction stops (before any distractable's end).
    GameEvent OnDistractionEnd;

    // Raises OnDistractionStart and ticks every distractionFrequency seconds from now on (the
    // first tick in this frame's delayed calls); with autoEndDistraction, (re)starts the
    // countdown to the end. On an active distraction the tick is rescheduled, not doubled.
    void StartDistraction();
    // Raises OnDistractionEnd, stops ticking, ends the distraction of every distractable it
    // took (in the order taken), forgets them and cancels a pending automatic end.
    void StopDistraction();
    // Appends distractable to the registered ones unless already there.
    void RegisterDistractable(Distractable* distractable);
    // Removes it from the registered ones; one already taken stays taken.
    void UnRegisterDistractable(Distractable* distractable);
    // Forgets that it took distractable, without any event; the next tick takes it again while
    // it is registered.
    void ReleaseDistractable(Distractable* distractable);
    // distractionDestinationPoint's position, scattered uniformly over a disc of
    // distractionPointRadius in x and z when that is > 0 (drawn anew each call).
    Vector3 GetDistractionDestinationPoint() const;
    // distractionLookPoint's position.
    Vector3 GetDistractionLookPoint() const;
    // The distracting tick: takes each registered distractable not yet taken, in order.
    void DistractTargets();
    // The automatic end: waits distractionDuration seconds, then stops.
    Routine C_EndingDistraction();

    // True between StartDistraction and StopDistraction.
    bool IsActive() const { return active_; }
    // The registered distractables (destroyed ones read null).
    const std::vector<Ref<Distractable>>& GetDistractables() const { return distractables; }
    // The distractables taken and not released, in the order taken.
    const std::vector<Ref<Distractable>>& GetDistractedTargets() const { return distractedTargets; }

    // Starts when startDistractionOnAwake is set.
    void Start() override;
    // Listens to the noise volume.
    void OnEnable() override;
    // Stops listening to it.
    void OnDisable() override;

private:
    void OnNoiseEnter(Collider* col);
    void OnNoiseExit(Collider* col);
    // The position of point, or this entity's when it is missing (logged once).
    Vector3 GetPointPosition(const Ref<Entity>& point, const char* field) const;

    std::vector<Ref<Distractable>> distractables;
    std::vector<Ref<Distractable>> distractedTargets;
    RoutineHandle endingDistractionEnumerator;
    bool active_ = false;
    EventConnection enterConnection_;
    EventConnection exitConnection_;
    mutable bool pointWarned_ = false;
};

}  // namespace nw
