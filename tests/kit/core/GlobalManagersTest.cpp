/*
 * Checks how a managers group that outlives scene loads is spawned from an entity template, and
 * what becomes of copies placed in scenes. The tests write the template and the settings module as
 * assets, read the settings, spawn the group and look for it among the roots of the persistent
 * scene. Those with a template then load a scene holding a copy and run a frame to see whether the
 * copy goes. That depends on GlobalManagers::Instance being set, and the captured log shows which
 * set-ups warn.
 */
#include <string>

#include <gtest/gtest.h>

#include "kit/core/GlobalManagers.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

using LogType = VelnoDebugger::LogType;

// A level scene holding its own copy of the group, as designers place one for editing.
constexpr const char* kSceneWithCopy = R"({"entities": [
  {"name": "GlobalManagers", "components": [{"type": "GlobalManagers"}],
   "children": [{"name": "Scene Audio"}]}
]})";

class GlobalManagersTest : public KitCoreFixture {
protected:
    // Splices components in as a raw JSON array, so "[]" gives a group without the GlobalManagers
    // component. The asset is called GlobalManagers but its entity "Managers", which keeps the
    // spawned group distinct from the scene copy named "GlobalManagers".
    void WriteGroupTemplate(const std::string& components) {
        engine.GetAssets().Write("resources/GlobalManagers.json",
                                 R"({"entity": {"name": "Managers", "components": )" + components +
                                     R"(, "children": [{"name": "Audio"}]}})");
    }
    void SpawnWith(bool enabled) {
        WriteModule("Global", std::string(R"({"type": "GlobalManagersSettings", "Enabled": )") +
                                  (enabled ? "true" : "false") + "}");
        // The module asset must be written before this call and the settings read before the
        // spawn, because Enabled decides whether anything is spawned.
        VelnoSettings::Initialize();
        GlobalManagers::SpawnManagers();
    }
    Entity* FindSpawned() { return engine.Get().GetPersistentScene().FindRoot("Managers"); }
};

TEST_F(GlobalManagersTest, SpawnedGroupSurvivesLoadsAndRemovesLaterCopies) {
    WriteGroupTemplate(R"([{"type": "GlobalManagers"}])");
    SpawnWith(true);
    Entity* group = FindSpawned();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(GlobalManagers::Instance);
    EXPECT_EQ(&GlobalManagers::Instance->GetEntity(), group);
    EXPECT_NE(group->GetTransform().Find("Audio"), nullptr);

    // The copy is gone one frame after the load. The empty scene loaded next replaces the active
    // scene, yet the group must still be the same entity, not a respawned one.
    engine.LoadScene(kSceneWithCopy);
    engine.RunFrames(1);
    EXPECT_EQ(engine.Get().GetActiveScene().FindRoot("GlobalManagers"), nullptr);
    engine.LoadScene(R"({"entities": []})");
    engine.RunFrames(1);
    EXPECT_EQ(FindSpawned(), group);
    EXPECT_EQ(&GlobalManagers::Instance->GetEntity(), group);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(GlobalManagersTest, DisabledModuleSpawnsNothingAndSceneCopiesStay) {
    WriteGroupTemplate(R"([{"type": "GlobalManagers"}])");
    SpawnWith(false);
    EXPECT_EQ(FindSpawned(), nullptr);
    EXPECT_FALSE(GlobalManagers::Instance);

    engine.LoadScene(kSceneWithCopy);
    engine.RunFrames(1);
    Entity* copy = engine.Get().GetActiveScene().FindRoot("GlobalManagers");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(GlobalManagers::Instance);  // a scene copy never becomes the instance
    engine.LoadScene(R"({"entities": []})");
    engine.RunFrames(1);
    // The copy belonged to the scene that was just replaced, so it must not have moved to the
    // persistent scene either.
    EXPECT_EQ(engine.Get().GetPersistentScene().FindRoot("GlobalManagers"), nullptr);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(GlobalManagersTest, MissingTemplateWarnsAndSpawnsNothing) {
    SpawnWith(true);
    // No template was written here, so even with the module enabled the persistent scene must have
    // no root at all.
    EXPECT_TRUE(engine.Get().GetPersistentScene().GetRootEntities().empty());
    EXPECT_EQ(Lines(), (std::vector<std::string>{KitLine(
                           "Global Managers", LogType::Warning,
                           "No global managers group was found. Place an entity template called "
                           "\"GlobalManagers\" in the resources with the GlobalManagers component "
                           "on it, and include as its children all the managers that must be "
                           "present in all scenes.")}));
}

TEST_F(GlobalManagersTest, TemplateWithoutComponentWarnsButIsKeptWithoutInstance) {
    WriteGroupTemplate("[]");
    SpawnWith(true);
    Entity* group = FindSpawned();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(GlobalManagers::Instance);
    EXPECT_EQ(Lines(), (std::vector<std::string>{KitLine(
                           "Global Managers", LogType::Warning,
                           "The \"GlobalManagers\" template has no \"GlobalManagers\" component. "
                           "Add one to it to avoid duplicates when a group was already present "
                           "in a scene before the game was played.")}));

    // Without an instance, copies placed in scenes are not removed.
    engine.LoadScene(kSceneWithCopy);
    // The frame gives a removal the same chance to happen as in the first test, so finding the
    // copy afterwards means it was really kept.
    engine.RunFrames(1);
    EXPECT_NE(engine.Get().GetActiveScene().FindRoot("GlobalManagers"), nullptr);
    EXPECT_EQ(FindSpawned(), group);
}

}  // namespace
}  // namespace nw::test
