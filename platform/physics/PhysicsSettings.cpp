/*
 * Checks the values of a settings asset and turns each problem into one readable line. Nothing is
 * corrected here, so the caller must still skip the bad entries itself.
 */
#include "platform/physics/PhysicsSettings.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/physics/PhysicsWorld.h"

namespace nw {

namespace {

bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsWorld::LayerCount;
}

}  // namespace

bool PhysicsSettings::Validate(std::vector<std::string>& errors) const {
    // The list may already hold the caller's lines, so success means that this call added none.
    const std::size_t before = errors.size();
    const std::string name = GetPath().empty() ? std::string("PhysicsSettings") : GetPath();
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        errors.push_back(fmt::format("{}: gravity must be finite", name));
    }
    if (layers.size() > static_cast<std::size_t>(PhysicsWorld::LayerCount)) {
        errors.push_back(fmt::format("{}: layers lists {} names, at most {} layers exist", name,
                                     layers.size(), PhysicsWorld::LayerCount));
    }
    for (std::size_t i = 0; i < ignoreLayerCollisions.size(); ++i) {
        const LayerPair& pair = ignoreLayerCollisions[i];
        // Both ends are checked on their own, so the pair (-1, -2) gives two lines with the same
        // index.
        for (int layer : {pair.a, pair.b}) {
            if (!InRange(layer)) {
                errors.push_back(fmt::format(
                    "{}: ignoreLayerCollisions[{}]: layer {} is outside 0..31", name, i, layer));
            }
        }
    }
    return errors.size() == before;
}

}  // namespace nw
