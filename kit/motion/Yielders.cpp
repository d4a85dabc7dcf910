#include "kit/motion/Yielders.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace nw {

namespace {

// All three waits are made together on first use of any of them.
struct YieldersCache {
    // Keyed by the float's bits: 0.0 and -0.0 are separate entries, and a NaN finds itself.
    // The map's nodes never move, so handed-out references stay valid as it grows.
    std::unordered_map<std::uint32_t, WaitForSeconds> timeInterval;
    WaitForEndOfFrame endOfFrame;
    WaitForFixedUpdate physicsStepWait;

    YieldersCache() { timeInterval.reserve(100); }
};

YieldersCache& GetCache() {
    static YieldersCache cache;
    return cache;
}

}  // namespace

const WaitForSeconds& Yielders::GetWaitForSeconds(float seconds) {
    auto& map = GetCache().timeInterval;
    return map.try_emplace(std::bit_cast<std::uint32_t>(seconds), seconds).first->second;
}

const WaitForEndOfFrame& Yielders::EndOfFrame() {
    return GetCache().endOfFrame;
}

const WaitForFixedUpdate& Yielders::PhysicsStepWait() {
    return GetCache().physicsStepWait;
}

}  // namespace nw
