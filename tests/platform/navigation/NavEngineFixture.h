#pragma once
// An engine with navigation installed and the level used by the component tests: a 20 x 20
// floor (top at y = 0) on layer 0, a wall on layer 10 across its middle (x in [-0.5, 0.5],
// z in [-5, 5], 2 high), the baker, and a guard agent at (-5, 0, 0).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/navigation/NavigationTypes.h"
#include "tests/support/TestEngine.h"

namespace nw::test {

inline const std::string kFloorEntity =
    R"({"name": "Floor", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})";
inline const std::string kWallEntity =
    R"({"name": "Wall", "layer": 10, "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "size": [1, 2, 10]}]})";
inline const std::string kBakerEntity =
    R"({"name": "Navigation",
        "components": [{"type": "NavMeshBaker", "walkableLayers": [0], "obstacleLayers": [10]}]})";
inline const std::string kGuardEntity =
    R"({"name": "Guard", "position": [-5, 0, 0], "components": [{"type": "NavMeshAgent"}]})";

// Level data with the given entities (JSON objects), in order.
inline std::string LevelJson(std::initializer_list<std::string> entities) {
    std::string json = R"({"entities": [)";
    bool first = true;
    for (const std::string& e : entities) {
        json += (first ? "" : ",\n") + e;
        first = false;
    }
    return json + "]}";
}

// The standard level: floor, wall, baker and guard.
inline std::string StandardLevel() {
    return LevelJson({kFloorEntity, kWallEntity, kBakerEntity, kGuardEntity});
}

// True when the point lies over the wall's footprint or horizontally within margin of it.
inline bool InsideWall(const Vector3& p, float margin) {
    const float dx = std::max(std::abs(p.x) - 0.5f, 0.0f);
    const float dz = std::max(std::abs(p.z) - 5.0f, 0.0f);
    return std::sqrt(dx * dx + dz * dz) < margin;
}

class NavEngineTest : public ::testing::Test {
protected:
    NavEngineTest() { navigation = &InstallNavigation(engine.Get()); }

    // Loads level data as the scene named name; fails the test on a load error.
    void Load(const std::string& json, const std::string& name = "test") {
        std::string error;
        ASSERT_TRUE(engine.Get().LoadSceneFromText(json, name, error)) << error;
    }
    Entity& Find(const std::string& path) {
        Entity* e = engine.Get().GetActiveScene().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    NavMeshAgent& Agent(const std::string& path = "Guard") {
        return *Find(path).GetComponent<NavMeshAgent>();
    }

    TestEngine engine;
    NavigationSubsystem* navigation = nullptr;
};

}  // namespace nw::test
