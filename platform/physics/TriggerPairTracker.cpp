/*
 * Compares the pairs touching in this step with those of the last one and reports the differences
 * as events. AddCurrent gathers pairs, Forget may end known ones, and Finish must close each step,
 * because it turns the gathered pairs into the next comparison's base.
 */
#include "platform/physics/TriggerPairTracker.h"

#include <algorithm>

namespace nw {

void TriggerPairTracker::AddCurrent(std::uint64_t triggerId, std::uint64_t otherId) {
    current.push_back({triggerId, otherId});
}

void TriggerPairTracker::Forget(std::uint64_t colliderId) {
    auto involves = [colliderId](const Pair& p) {
        return p.triggerId == colliderId || p.otherId == colliderId;
    };
    // Pairs are saved before being erased, so Finish can still report their exits. Pairs in
    // current stay, and without a match in previous they become enters.
    for (const Pair& p : previous) {
        if (involves(p)) forgotten.push_back(p);
    }
    std::erase_if(previous, involves);
}

void TriggerPairTracker::Finish(std::vector<TriggerEvent>& events) {
    events.clear();
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    // One walk over both sorted lists sorts every pair into exits, enters or stays, each in
    // order.
    exits.clear();
    enters.clear();
    stays.clear();
    auto last = previous.begin();
    auto now = current.begin();
    while (last != previous.end() || now != current.end()) {
        // With last step (1,2), (1,3) and now (1,3), (1,4), the walk gives exit (1,2), stay (1,3)
        // and enter (1,4).
        if (now == current.end() || (last != previous.end() && *last < *now)) {
            exits.push_back(*last++);
        } else if (last == previous.end() || *now < *last) {
            enters.push_back(*now++);
        } else {
            stays.push_back(*now++);
            ++last;
        }
    }
    if (!forgotten.empty()) {
        // Forgotten pairs are no longer in previous, so the two lists never share a pair.
        std::sort(forgotten.begin(), forgotten.end());
        forgotten.erase(std::unique(forgotten.begin(), forgotten.end()), forgotten.end());
        const std::size_t ended = exits.size();
        exits.insert(exits.end(), forgotten.begin(), forgotten.end());
        std::inplace_merge(exits.begin(), exits.begin() + static_cast<std::ptrdiff_t>(ended),
                           exits.end());
    }

    events.reserve(exits.size() + enters.size() + stays.size());
    for (const Pair& p : exits)
        events.push_back({TriggerEvent::Kind::Exit, p.triggerId, p.otherId});
    for (const Pair& p : enters)
        events.push_back({TriggerEvent::Kind::Enter, p.triggerId, p.otherId});
    for (const Pair& p : stays)
        events.push_back({TriggerEvent::Kind::Stay, p.triggerId, p.otherId});

    // current is sorted and unique here, as previous must be for the next walk. Swapping also
    // keeps both buffers' capacity.
    previous.swap(current);
    current.clear();
    forgotten.clear();
}

void TriggerPairTracker::Clear() {
    previous.clear();
    current.clear();
    forgotten.clear();
}

}  // namespace nw
