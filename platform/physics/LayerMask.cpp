/*
 * Translates between layer names and numbers, using the installed subsystem's names or a built-in
 * table when there is none. Looking up a name scans the layers through NameOf, so the lowest match
 * wins and masks follow the names in force at the time of the call.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/physics/PhysicsSubsystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace nw {

namespace {

// Names used when no physics subsystem is installed.
const std::string& BuiltInName(int layer) {
    static const std::array<std::string, 6> names{"Default", "TransparentFX", "Ignore Raycast",
                                                  "",        "Water",         "UI"};
    // Static because a reference to it is returned.
    static const std::string none;
    return layer >= 0 && layer < static_cast<int>(names.size()) ? names[layer] : none;
}

const std::string& NameOf(int layer) {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) return physics->GetLayerName(layer);
    return BuiltInName(layer);
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers also read as an empty name, so without this an empty name could match one of
    // them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < PhysicsWorld::LayerCount; ++layer) {
        if (NameOf(layer) == name) return layer;
    }
    return -1;
}

std::uint32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    std::uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        // With the built-in names, Water (4) and UI (5) give 16 | 32 = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

std::string LayerMask::LayerToName(int layer) {
    return NameOf(layer);
}

}  // namespace nw
