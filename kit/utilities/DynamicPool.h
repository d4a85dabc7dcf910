#pragma once
// A pool of scene units (entities, or components of entities) that are handed out and
// taken back many times. Free units wait under a holder, optionally inactive; a flexible pool
// grows by cloning a sample unit when it runs dry, up to an optional limit. The pool only
// references its units (the scene owns them) and never destroys one.

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/utilities/DynamicPoolBase.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace nw {

// T is Entity or a component type. Main thread only. After Initialize every unit is in
// exactly one of pool and the taken list, and GetCurPoolMaxSize() is their total.
template <class T>
class DynamicPool : public DynamicPoolBase {
public:
    // Raised with each unit that growth creates, before it is handed out.
    using UnitEvent = GameEventT<T*>;

    // The free units; the front is handed out next.
    std::vector<Ref<T>> pool;
    // Raised by ExpandPool with every new unit.
    UnitEvent OnNewUnitCreated;

    DynamicPool() = default;
    // Copies carry the settings, the free list and the bound listeners, not the run-time state.
    DynamicPool(const DynamicPool& other)
        : DynamicPoolBase(other), pool(other.pool), OnNewUnitCreated(other.OnNewUnitCreated) {}
    DynamicPool& operator=(const DynamicPool& other) {
        DynamicPoolBase::operator=(other);
        pool = other.pool;
        OnNewUnitCreated = other.OnNewUnitCreated;
        takenUnits.clear();
        return *this;
    }

    // Sets up a pool made in code; the list is moved in. Does not initialise.
    void Construct(std::vector<Ref<T>> _pool, Ref<Entity> _poolHolder, bool _flexibleSize,
                   int _sizeLimit, bool _deactivateUnitsInPool) {
        pool = std::move(_pool);
        poolHolder = std::move(_poolHolder);
        flexibleSize = _flexibleSize;
        sizeLimit = _sizeLimit;
        deactivateUnitsInPool = _deactivateUnitsInPool;
    }

    // Must run once before any other operation: parks the free units and, for a flexible
    // pool, clones the first one as the sample. Logs and stops when already initialised,
    // when T is neither an entity nor a component, or when the pool is empty.
    void Initialize() {
        if (!BeginInitialize(std::is_same_v<T, Entity>, std::is_base_of_v<Component, T>,
                             pool.empty())) {
            return;
        }
        for (const Ref<T>& unit : pool) ParkFreeUnit(GetUnitEntity(unit));
        FinishInitialize(GetUnitEntity(pool.front()), static_cast<int>(pool.size()));
    }

    // Hands out the front free unit (growing by one when the pool is dry and may grow),
    // moved under newParent with its local values when given and activated when asked.
    // Null, with a message, when there is none.
    Ref<T> RequestUnit(Transform* newParent, bool activateUnit) {
        if (pool.empty()) {
            if (!CanGrow()) {
                Report("Th pool doesn't contain any available units.", Info);
                return {};
            }
            ExpandPool(1);
            if (pool.empty()) return {};  // growth failed and said why
        }
        return TakeFront(newParent, activateUnit);
    }

    // Hands out unitsNeeded units in pool order, growing as needed; all or none, except that
    // a flexible pool with a limit gives what it has plus what the limit allows.
    std::vector<Ref<T>> RequestUnits(int unitsNeeded, Transform* newParent, bool activateUnit) {
        int grow = 0;
        const int count = PlanRequest(unitsNeeded, static_cast<int>(pool.size()), grow);
        if (grow > 0) ExpandPool(grow);
        std::vector<Ref<T>> units;
        // Growth only falls short when the sample is gone; that has been reported.
        if (count <= 0 || static_cast<int>(pool.size()) < count) return units;
        units.reserve(count);
        for (int i = 0; i < count; ++i) units.push_back(TakeFront(newParent, activateUnit));
        return units;
    }

    // Takes a taken unit back to the end of the pool; parks it and, with reparent, moves it
    // under the holder. A unit that is not taken is logged and ignored.
    void ReleaseUnit(const Ref<T>& unit, bool reparent) {
        if (!Release(unit, reparent)) {
            Report("The unit you're trying to release is not in the taken units list.", Verbose);
        }
    }

    // ReleaseUnit for each unit in order; units that are not taken are logged and skipped.
    void ReleaseUnits(const std::vector<Ref<T>>& units, bool reparent) {
        for (const Ref<T>& unit : units) {
            if (!Release(unit, reparent)) {
                Report(
                    "On of the units you're trying to release is not in the taken units "
                    "list.",
                    Verbose);
            }
        }
    }

    // A new list: the free units in pool order, then the taken ones in hand-out order.
    std::vector<Ref<T>> GetAllPoolUnits() const {
        std::vector<Ref<T>> all(pool);
        all.insert(all.end(), takenUnits.begin(), takenUnits.end());
        return all;
    }

    // The units handed out and not yet released, in hand-out order.
    const std::vector<Ref<T>>& GetTakenUnits() const { return takenUnits; }

    // Clones the sample under the holder newUnits times, appending each unit to the pool and
    // raising OnNewUnitCreated with it; then counts the new units as owned. Stops early, with
    // an error, when the sample is gone or its clone has no T.
    void ExpandPool(int newUnits) {
        int made = 0;
        for (; made < newUnits; ++made) {
            Entity* clone = CloneSample();
            T* unit = clone ? UnitOf(*clone) : nullptr;
            if (!unit) {
                if (clone) {
                    Report("The clone of the pool's sample unit has no unit to add.", Error);
                    Destroy(clone);
                }
                break;
            }
            pool.push_back(Ref<T>(unit));
            OnNewUnitCreated.Invoke(unit);
        }
        curPoolMaxSize += made;
    }

    // The unit's entity: the unit itself for entity pools, its entity for component pools,
    // nullptr otherwise or when the unit is gone.
    Entity* GetUnitEntity(const Ref<T>& unit) const {
        T* u = unit.Get();
        if (!u) return nullptr;
        if constexpr (std::is_same_v<T, Entity>) {
            return isEntity ? u : nullptr;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return isComponent ? &u->GetEntity() : nullptr;
        } else {
            return nullptr;
        }
    }

private:
    static T* UnitOf(Entity& clone) {
        if constexpr (std::is_same_v<T, Entity>) {
            return &clone;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return clone.GetComponent<T>();
        } else {
            return nullptr;
        }
    }

    Ref<T> TakeFront(Transform* newParent, bool activateUnit) {
        Ref<T> unit = std::move(pool.front());
        pool.erase(pool.begin());
        takenUnits.push_back(unit);
        HandOut(GetUnitEntity(unit), newParent, activateUnit);
        return unit;
    }

    bool Release(const Ref<T>& unit, bool reparent) {
        auto it = std::find(takenUnits.begin(), takenUnits.end(), unit);
        if (it == takenUnits.end()) return false;
        Ref<T> released = std::move(*it);
        takenUnits.erase(it);
        pool.push_back(released);
        TakeBack(GetUnitEntity(released), reparent);
        return true;
    }

    std::vector<Ref<T>> takenUnits;
};

// Registers DynamicPool<T> (or Pool, a subclass of it without fields of its own) as a
// level-data record named name with its six settings; later calls do nothing.
template <class T, class Pool = DynamicPool<T>>
void RegisterDynamicPool(const char* name) {
    static_assert(std::is_base_of_v<DynamicPool<T>, Pool>);
    if (TypeRegistry::Get().Has(typeid(Pool))) return;
    // Member pointers of the bases, seen as members of Pool.
    std::vector<Ref<T>> Pool::*poolField = &DynamicPool<T>::pool;
    typename DynamicPool<T>::UnitEvent Pool::*eventField = &DynamicPool<T>::OnNewUnitCreated;
    Ref<Entity> Pool::*holderField = &DynamicPoolBase::poolHolder;
    bool Pool::*flexibleField = &DynamicPoolBase::flexibleSize;
    int Pool::*limitField = &DynamicPoolBase::sizeLimit;
    bool Pool::*deactivateField = &DynamicPoolBase::deactivateUnitsInPool;
    RegisterType<Pool>(name)
        .Field("pool", poolField)
        .Field("poolHolder", holderField)
        .Field("flexibleSize", flexibleField)
        .Field("sizeLimit", limitField)
        .Field("deactivateUnitsInPool", deactivateField)
        .Field("OnNewUnitCreated", eventField);
}

}  // namespace nw
