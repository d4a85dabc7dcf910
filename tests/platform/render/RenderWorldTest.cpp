/*
 * Checks that the render world's lists follow components as they are enabled, activated and
 * destroyed, and that light setters clamp. The tests never add to the lists themselves; creating
 * or switching a component is enough. The world is a single global object that outlives each
 * test's engine, so entries left behind by one test would show up in the next.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

template <class T>
bool Holds(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(); }
    RenderWorld& world = RenderWorld::Get();
};

TEST_F(RenderWorldTest, ListsFollowEnableDisableActivationAndDestruction) {
    {
        // The engine gets a block of its own so that the lists can be read after it has been
        // destroyed.
        TestEngine engine;
        Entity& parent = Entity::Create("Level");
        Entity& e = Entity::Create("Lamp", &parent);
        auto* mesh = e.AddComponent<MeshRenderer>();
        auto* skinned = Entity::Create("Body", &parent).AddComponent<SkinnedMeshRenderer>();
        auto* light = e.AddComponent<Light>();
        auto* cam = e.AddComponent<Camera>();
        auto* fx = e.AddComponent<ParticleSystem>();
        // Both renderer kinds share one list, in the order in which they were added.
        EXPECT_EQ(world.GetRenderers(), (std::vector<Renderer*>{mesh, skinned}));
        EXPECT_TRUE(Holds(world.GetLights(), light));
        EXPECT_TRUE(Holds(world.GetCameras(), cam));
        EXPECT_TRUE(Holds(world.GetParticleSystems(), fx));

        mesh->SetEnabled(false);
        light->SetEnabled(false);
        EXPECT_EQ(world.GetRenderers(), (std::vector<Renderer*>{skinned}));
        EXPECT_FALSE(Holds(world.GetLights(), light));
        mesh->SetEnabled(true);
        // Enabling again appends to the end, so a renderer does not get its old place back and the
        // order is now reversed.
        EXPECT_EQ(world.GetRenderers(), (std::vector<Renderer*>{skinned, mesh}));

        parent.SetActive(false);  // the whole subtree goes dark
        EXPECT_TRUE(world.GetRenderers().empty());
        EXPECT_FALSE(Holds(world.GetCameras(), cam));
        EXPECT_FALSE(Holds(world.GetParticleSystems(), fx));
        parent.SetActive(true);
        // Only the count is checked after reactivation, not the order.
        EXPECT_EQ(world.GetRenderers().size(), 2u);
        EXPECT_TRUE(Holds(world.GetCameras(), cam));
        EXPECT_FALSE(Holds(world.GetLights(), light));  // still disabled itself

        Destroy(&skinned->GetEntity());
        // A frame runs before the list is read, so the removal need not happen inside Destroy
        // itself.
        engine.RunFrames(1);
        EXPECT_EQ(world.GetRenderers(), (std::vector<Renderer*>{mesh}));
    }
    // Tearing the engine down leaves nothing behind.
    EXPECT_TRUE(world.GetRenderers().empty());
    EXPECT_TRUE(world.GetLights().empty());
    EXPECT_TRUE(world.GetCameras().empty());
    EXPECT_TRUE(world.GetParticleSystems().empty());
}

TEST_F(RenderWorldTest, LightsClampTheirValuesAndTakeOperationsFromData) {
    TestEngine engine;
    engine.LoadScene(R"({"entities": [{"name": "Sun", "components": [
        {"type": "Light", "lightType": "Directional", "color": "#ffeedd", "intensity": 1.5}]}]})");
    auto* sun = world.GetLights().at(0);
    EXPECT_EQ(sun->GetType(), LightType::Directional);
    EXPECT_FLOAT_EQ(sun->GetIntensity(), 1.5f);
    // Values out of range are pulled to the nearest limit rather than refused: -1 becomes 0 and
    // 500 becomes 179.
    sun->SetIntensity(-1);
    EXPECT_EQ(sun->GetIntensity(), 0.0f);
    sun->SetSpotAngle(500);
    EXPECT_EQ(sun->GetSpotAngle(), 179.0f);
}

}  // namespace
}  // namespace nw::test
