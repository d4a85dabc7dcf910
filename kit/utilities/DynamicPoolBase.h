#pragma once
// The part of every DynamicPool that does not depend on its unit type: the settings, the
// run-time state that is not a unit list, the log hook and the operations on unit entities.

#include <functional>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

namespace nw {

class Transform;

class DynamicPoolBase {
public:
    // Receives every pool message: logger is "Dynamic Pool", logType 0 Verbose, 1 Info,
    // 2 Warning, 3 Error.
    using Logger =
        std::function<void(const std::string& logger, const std::string& msg, int logType)>;

    // Routes all pool messages to logger; an empty function restores the default, which
    // writes msg alone with Log::Info.
    static void SetLogger(Logger logger);

    // Parent of the pool's units: grown units are made under it, released ones may be moved
    // back under it.
    Ref<Entity> poolHolder;
    // The pool may grow by cloning its sample when it runs dry.
    bool flexibleSize = true;
    // Most units the pool may own through growth (free plus taken); 0 is no limit.
    int sizeLimit = 0;
    // Free units are kept inactive.
    bool deactivateUnitsInPool = true;

    // The holder's transform, or nullptr when there is none (or it is gone).
    Transform* GetPoolHolder() const;
    // True once Initialize has completed.
    bool IsInitialized() const { return initialized; }
    // Units the pool owns, free plus taken (set by Initialize, raised by growth).
    int GetCurPoolMaxSize() const { return curPoolMaxSize; }
    // The clone that growth copies, made by Initialize on a flexible pool; null otherwise.
    Entity* GetSampleUnit() const { return sampleUnit.Get(); }
    // True after Initialize when units are entities.
    bool IsEntity() const { return isEntity; }
    // True after Initialize when units are components.
    bool IsComponent() const { return isComponent; }

protected:
    enum LogType : int { Verbose = 0, Info = 1, Warning = 2, Error = 3 };

    DynamicPoolBase() = default;
    // Copies carry the settings only; the copy starts uninitialised.
    DynamicPoolBase(const DynamicPoolBase& other);
    DynamicPoolBase& operator=(const DynamicPoolBase& other);
    ~DynamicPoolBase() = default;

    // Sends msg through the installed logger.
    static void Report(const std::string& msg, int logType);

    // Initialisation steps 1 to 3: false (with the message) when it must stop there.
    bool BeginInitialize(bool entityType, bool componentType, bool poolEmpty);
    // Deactivates a free unit's entity when free units stay inactive (null is skipped).
    void ParkFreeUnit(Entity* unitEntity) const;
    // Makes the sample from the first unit (flexible pools) and records count owned units.
    void FinishInitialize(Entity* firstUnitEntity, int count);
    // True when a dry pool may still grow by one unit.
    bool CanGrow() const;
    // Units a request for unitsNeeded (with freeUnits free) hands out, or 0 for an empty
    // result; grow receives the number of units to make first. Logs a refusal.
    int PlanRequest(int unitsNeeded, int freeUnits, int& grow) const;
    // A clone of the sample under the holder, or nullptr (with an error) when it cannot be.
    Entity* CloneSample() const;
    // Moves a taken unit's entity under newParent (keeping its local values) and activates
    // it when asked.
    static void HandOut(Entity* unitEntity, Transform* newParent, bool activateUnit);
    // Deactivates a released unit's entity when free units stay inactive and, with reparent,
    // moves it back under the holder keeping its local values.
    void TakeBack(Entity* unitEntity, bool reparent) const;

    bool initialized = false;
    int curPoolMaxSize = 0;
    Ref<Entity> sampleUnit;
    bool isEntity = false;
    bool isComponent = false;
};

}  // namespace nw
