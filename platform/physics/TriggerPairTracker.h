#pragma once
// Derives trigger enter/stay/exit events from the overlapping pairs of successive steps.

#include <cstdint>
#include <vector>

#include "platform/physics/TriggerEvent.h"

namespace nw {

// Keeps the ordered set of (trigger, other) pairs touching in the last step. Each step the
// caller adds the pairs touching now, then Finish compares both sets.
class TriggerPairTracker {
public:
    // Records that other touches trigger in the step being gathered; repeats are merged.
    void AddCurrent(std::uint64_t triggerId, std::uint64_t otherId);
    // Ends every known pair involving colliderId: the next Finish reports its Exit even if the
    // same id touches again by then (that touch then enters anew).
    void Forget(std::uint64_t colliderId);
    // Replaces events with this step's: all exits, then enters, then stays, each sorted by
    // (triggerId, otherId); the gathered pairs become the last step's.
    void Finish(std::vector<TriggerEvent>& events);
    // Drops every pair without reporting anything.
    void Clear();

private:
    struct Pair {
        std::uint64_t triggerId = 0;
        std::uint64_t otherId = 0;
        auto operator<=>(const Pair&) const = default;
    };

    std::vector<Pair> previous;   // sorted, unique
    std::vector<Pair> current;    // gathered in any order
    std::vector<Pair> forgotten;  // ended by Forget since the last Finish
    // Finish's working lists, kept so that a step allocates nothing.
    std::vector<Pair> exits;
    std::vector<Pair> enters;
    std::vector<Pair> stays;
};

}  // namespace nw
