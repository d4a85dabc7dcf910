#pragma once
// The project's physics settings, a data asset read by the physics subsystem at install time
// from the resource "ProjectSettings/PhysicsSettings" (defaults when the file is absent).

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Asset.h"
#include "platform/physics/LayerPair.h"

namespace nw {

class PhysicsSettings final : public Asset {
public:
    // Resource path the subsystem loads the settings from.
    static constexpr const char* ResourcePath = "ProjectSettings/PhysicsSettings";

    // Acceleration of dynamic bodies that use gravity.
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
    bool queriesHitTriggers = true;
    // Layer names by layer number (at most 32; missing and empty entries are unnamed).
    std::vector<std::string> layers{"Default", "TransparentFX", "Ignore Raycast",
                                    "",        "Water",         "UI"};
    // Pairs of layers that do not collide or trigger each other; every other pair does.
    std::vector<LayerPair> ignoreLayerCollisions;

    // Checks the values; appends one line per problem, naming the asset and the entry.
    bool Validate(std::vector<std::string>& errors) const;
};

}  // namespace nw
