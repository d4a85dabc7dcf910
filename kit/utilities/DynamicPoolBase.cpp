/*
 * Holds the part of a pool that doesn't depend on the unit type: message routing, the checks
 * around initialization, the growth arithmetic, and the moving and toggling of unit entities.
 * BeginInitialize must pass before FinishInitialize clones the sample that CloneSample later
 * copies. PlanRequest only works out how many units to make. Nothing here raises curPoolMaxSize
 * after initialization, so the code that grows the pool has to do it for the limit checks to hold.
 * The logger is shared by all pools.
 */
#include "kit/utilities/DynamicPoolBase.h"

#include <utility>

#include "platform/base/Log.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Transform.h"

namespace nw {

namespace {

const char* const kLoggerName = "Dynamic Pool";
const char* const kNoUnits = "Th pool doesn't contain any available units.";

void DefaultLogger(const std::string&, const std::string& msg, int) {
    Log::Info(msg);
}

// The function-local static is built on first use, so a logger can be set or called even while
// another source file's statics are being initialized.
DynamicPoolBase::Logger& CurrentLogger() {
    static DynamicPoolBase::Logger logger = DefaultLogger;
    return logger;
}

}  // namespace

void DynamicPoolBase::SetLogger(Logger logger) {
    // Calling an empty std::function throws, so an empty logger is replaced by the default and
    // Report can call it unchecked.
    CurrentLogger() = logger ? std::move(logger) : Logger(DefaultLogger);
}

void DynamicPoolBase::Report(const std::string& msg, int logType) {
    CurrentLogger()(kLoggerName, msg, logType);
}

// The run-time state names entities the original pool handed out or made; a copy that
// shared it would hand out the same units twice.
DynamicPoolBase::DynamicPoolBase(const DynamicPoolBase& other)
    : poolHolder(other.poolHolder),
      flexibleSize(other.flexibleSize),
      sizeLimit(other.sizeLimit),
      deactivateUnitsInPool(other.deactivateUnitsInPool) {}

DynamicPoolBase& DynamicPoolBase::operator=(const DynamicPoolBase& other) {
    // Self-assignment has to leave early, or the resets below would wipe the run-time state of a
    // live pool.
    if (this == &other) return *this;
    poolHolder = other.poolHolder;
    flexibleSize = other.flexibleSize;
    sizeLimit = other.sizeLimit;
    deactivateUnitsInPool = other.deactivateUnitsInPool;
    initialized = false;
    curPoolMaxSize = 0;
    sampleUnit.Reset();
    isEntity = false;
    isComponent = false;
    return *this;
}

Transform* DynamicPoolBase::GetPoolHolder() const {
    Entity* holder = poolHolder.Get();
    return holder ? &holder->GetTransform() : nullptr;
}

// The type flags are set before the empty check, so they stay set when an empty pool is turned
// down. initialized stays false in that case, so a later attempt with units can still succeed.
bool DynamicPoolBase::BeginInitialize(bool entityType, bool componentType, bool poolEmpty) {
    if (initialized) {
        Report("The pool is alreayd initialized, no need to do it again.", Info);
        return false;
    }
    if (entityType) {
        isEntity = true;
        isComponent = false;
    } else if (componentType) {
        isEntity = false;
        isComponent = true;
    } else {
        Report(
            "Dynamic pools can only contain entities or components of entities, and the "
            "current object is neither.",
            Error);
        return false;
    }
    if (poolEmpty) {
        Report(
            "The pool is empty. Make sure there's at least one unit inside the pool before "
            "initializing it.",
            Verbose);
        return false;
    }
    return true;
}

void DynamicPoolBase::ParkFreeUnit(Entity* unitEntity) const {
    if (deactivateUnitsInPool && unitEntity && unitEntity->IsActiveSelf()) {
        unitEntity->SetActive(false);
    }
}

void DynamicPoolBase::FinishInitialize(Entity* firstUnitEntity, int count) {
    // The sample is cloned after the units were parked, so it carries their parked state.
    if (flexibleSize && firstUnitEntity) {
        sampleUnit = LevelLoader::Clone(*firstUnitEntity, poolHolder.Get(), false);
    }
    curPoolMaxSize = count;
    initialized = true;
}

bool DynamicPoolBase::CanGrow() const {
    return flexibleSize && (sizeLimit == 0 || curPoolMaxSize < sizeLimit);
}

// Free units are used first and only the shortfall is grown. With sizeLimit 10, curPoolMaxSize 8,
// 1 free unit and 5 needed, missing is 4 and room is 2, so grow becomes 2 and the result is 3, a
// partial answer. With sizeLimit 0, grow would be 4 and the result 5.
int DynamicPoolBase::PlanRequest(int unitsNeeded, int freeUnits, int& grow) const {
    grow = 0;
    const int missing = unitsNeeded - freeUnits;
    if (missing <= 0) return unitsNeeded > 0 ? unitsNeeded : 0;
    if (!flexibleSize) {
        Report(kNoUnits, Verbose);
        return 0;
    }
    if (sizeLimit != 0) {
        const int room = sizeLimit - curPoolMaxSize;
        if (room <= 0) return 0;
        if (room < missing) {
            grow = room;
            return freeUnits + room;
        }
    }
    grow = missing;
    return unitsNeeded;
}

Entity* DynamicPoolBase::CloneSample() const {
    const Entity* sample = sampleUnit.Get();
    if (!sample) {
        // An uninitialised pool, or one whose sample went with its scene.
        Report(
            "The pool has no sample unit to grow from; initialize the pool with at least one "
            "unit and keep its holder alive.",
            Error);
        return nullptr;
    }
    return LevelLoader::Clone(*sample, poolHolder.Get(), false);
}

void DynamicPoolBase::HandOut(Entity* unitEntity, Transform* newParent, bool activateUnit) {
    if (!unitEntity) return;
    if (newParent) unitEntity->GetTransform().SetParent(newParent, false);
    // Activated after the move, so the unit already sits under its new parent when it becomes
    // active.
    if (activateUnit && !unitEntity->IsActiveSelf()) unitEntity->SetActive(true);
}

void DynamicPoolBase::TakeBack(Entity* unitEntity, bool reparent) const {
    if (!unitEntity) return;
    if (deactivateUnitsInPool && unitEntity->IsActiveSelf()) unitEntity->SetActive(false);
    if (reparent) unitEntity->GetTransform().SetParent(GetPoolHolder(), false);
}

}  // namespace nw
