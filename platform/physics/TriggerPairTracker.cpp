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
    for (const Pair& p : previous) {
        if (involves(p)) forgotten.push_back(p);
    }
    std::erase_if(previous, involves);
}

void TriggerPairTracker::Finish(std::vector<TriggerEvent>& events) {
    events.clear();
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    std::vector<Pair> exits;
    std::set_difference(previous.begin(), previous.end(), current.begin(), current.end(),
                        std::back_inserter(exits));
    // Forgotten pairs are no longer in previous, so the two lists never share a pair.
    exits.insert(exits.end(), forgotten.begin(), forgotten.end());
    std::sort(exits.begin(), exits.end());
    exits.erase(std::unique(exits.begin(), exits.end()), exits.end());

    for (const Pair& p : exits)
        events.push_back({TriggerEvent::Kind::Exit, p.triggerId, p.otherId});
    std::vector<Pair> stays;
    for (const Pair& p : current) {
        if (std::binary_search(previous.begin(), previous.end(), p)) {
            stays.push_back(p);
        } else {
            events.push_back({TriggerEvent::Kind::Enter, p.triggerId, p.otherId});
        }
    }
    for (const Pair& p : stays)
        events.push_back({TriggerEvent::Kind::Stay, p.triggerId, p.otherId});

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
