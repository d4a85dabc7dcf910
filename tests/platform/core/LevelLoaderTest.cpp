#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        Journal().clear();
    }
    std::string LoadError(const std::string& json) {
        std::string error;
        EXPECT_FALSE(engine.Get().LoadSceneFromText(json, "bad.json", error));
        return error;
    }
    TestEngine engine;
};

TEST_F(LevelLoaderTest, FieldsAndReferencesAreSetBeforeAwake) {
    class Checker : public Recorder {};
    engine.LoadScene(R"({"entities": [
      {"name": "Level", "layer": 3, "tag": "Finish", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a", "count": 4, "speed": 2.5,
          "target": {"ref": "Level/B"}, "buddy": {"ref": "Level/B"}, "items": [{"ref": "Level"}, null]}]},
        {"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b", "enabled": false}]}
      ]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    Entity* level = scene.FindRoot("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLayer(), 3);
    EXPECT_EQ(level->GetTag(), "Finish");
    EXPECT_NEAR(level->GetTransform().GetForward().x, 1, 1e-5);
    auto* a = scene.Find("Level/A")->GetComponent<Recorder>();
    auto* b = scene.Find("Level/B")->GetComponent<Recorder>();
    EXPECT_EQ(a->count, 4);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->target.Get(), scene.Find("Level/B"));
    EXPECT_EQ(a->buddy.Get(), b);
    ASSERT_EQ(a->items.size(), 2u);
    EXPECT_EQ(a->items[0].Get(), level);
    EXPECT_FALSE(a->items[1]);
    EXPECT_FALSE(b->IsEnabled());
    // B is inactive: not woken; A woke once everything was set.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LevelLoaderTest, BadDataIsOneClearErrorNamingFileAndPlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"entities": [ {"name": "A",} ]})", "bad.json: parse error at line 1, column 29"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "bad.json: entity \"A\", component \"Nope\": unknown component type \"Nope\""},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "count": "three"}]}]})",
         "bad.json: entity \"A\", component \"Recorder\", field \"count\": expected an integer, "
         "got a string"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "count": 1.5}]}]})",
         "field \"count\": expected an integer, got 1.5"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "target": {"ref": "Missing/Thing"}}]}]})",
         "bad.json: entity \"A\", component \"Recorder\", field \"target\": reference "
         "\"Missing/Thing\" names no entity"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "speedy": 1}]}]})",
         "Recorder has no field named \"speedy\""},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "buddy": {"ref": "A", "component": "Entity"}}]}]})",
         "reference \"A\" asks for component type \"Entity\""},
        {R"({"entities": [{"name": "A", "template": "../../etc/passwd"}]})",
         "has to stay inside the assets folder"},
        {R"({"entities": [{"name": "A", "template": "/etc/passwd"}]})", "must be a relative path"},
        {R"({"entities": [{"name": "A", "layer": 40}]})", "layer 40 is outside 0..31"},
        {R"({"entities": [{"name": "A", "position": [1, 2]}]})", "expected a list of 3 numbers"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "OnPing": [{"target": "A", "component": "Recorder", "call": "Add"}]}]}]})",
         "operation \"Add\" needs an argument (int)"},
        {R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "OnPing": [{"target": "A", "call": "Explode"}]}]}]})",
         "Entity has no operation \"Explode\""},
        {R"({"entities": [{"nam": "A"}]})", "unknown entity key \"nam\""},
        {R"({"things": []})", "unknown scene key \"things\""},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(c.json);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nexpected: " << c.expected;
    }
    // Nothing of a refused scene was woken or kept.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(engine.Get().GetActiveScene().GetEntityCount(), 0u);
}

TEST_F(LevelLoaderTest, TemplatesWithOverridesAndTemplateRelativeReferences) {
    engine.GetAssets().Write("resources/templates/Pair.json", R"({"entity": {
        "name": "Pair", "components": [{"type": "Recorder", "label": "root", "target": {"ref": "Child"}}],
        "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "child", "buddy": {"ref": "."}, "count": 1}]}]}})");
    engine.LoadScene(R"({"entities": [
      {"name": "Other", "components": [{"type": "Recorder", "label": "other"}]},
      {"template": "templates/Pair", "name": "P1", "position": [5, 0, 0],
       "set": {"Recorder.label": "p1", "Child/Recorder.count": 9, "Recorder.buddy": {"ref": "Other", "component": "Recorder"}},
       "components": [], "children": [{"name": "Extra"}]},
      {"template": "templates/Pair", "name": "P2"}
    ]})"
                     "");
    Scene& scene = engine.Get().GetActiveScene();
    Entity* p1 = scene.FindRoot("P1");
    ASSERT_NE(p1, nullptr);
    auto* root = p1->GetComponent<Recorder>();
    auto* child = scene.Find("P1/Child")->GetComponent<Recorder>();
    EXPECT_EQ(root->label, "p1");
    EXPECT_EQ(root->target.Get(), scene.Find("P1/Child"));
    EXPECT_EQ(child->count, 9);
    EXPECT_EQ(child->buddy.Get(), root);  // "." is the template's root
    EXPECT_EQ(root->buddy.Get(), scene.FindRoot("Other")->GetComponent<Recorder>());
    EXPECT_NE(scene.Find("P1/Extra"), nullptr);
    EXPECT_EQ(scene.Find("P2/Child")->GetComponent<Recorder>()->count, 1);
    EXPECT_FLOAT_EQ(p1->GetTransform().GetPosition().x, 5);
}

TEST_F(LevelLoaderTest, CloneCopiesFieldsAndRemapsInternalReferences) {
    engine.LoadScene(R"({"entities": [
      {"name": "Outside"},
      {"name": "Unit", "components": [{"type": "Recorder", "label": "u", "count": 3,
         "target": {"ref": "Unit/Part"}, "items": [{"ref": "Outside"}, {"ref": "Unit"}],
         "OnPing": [{"target": "Unit/Part", "component": "Recorder", "call": "Add", "arg": 2}]}],
       "children": [{"name": "Part", "components": [{"type": "Recorder", "label": "part"}]}]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    Entity* unit = scene.FindRoot("Unit");
    Entity* copy = Instantiate(*unit);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Unit(Clone)");
    auto* rc = copy->GetComponent<Recorder>();
    Entity* copyPart = copy->GetTransform().Find("Part")
                           ? &copy->GetTransform().Find("Part")->GetEntity()
                           : nullptr;
    ASSERT_NE(copyPart, nullptr);
    EXPECT_EQ(rc->count, 3);
    EXPECT_EQ(rc->target.Get(), copyPart);                     // inside the clone
    EXPECT_EQ(rc->items[0].Get(), scene.FindRoot("Outside"));  // outside: unchanged
    EXPECT_EQ(rc->items[1].Get(), copy);
    rc->OnPing.Invoke();
    EXPECT_EQ(copyPart->GetComponent<Recorder>()->count, 2);
    EXPECT_EQ(scene.Find("Unit/Part")->GetComponent<Recorder>()->count, 0);
}

TEST_F(LevelLoaderTest, ResourcesListInStableOrderAndRefuseEscapes) {
    engine.GetAssets().Write("resources/set/b.json", R"({"entity": {"name": "b"}})");
    engine.GetAssets().Write("resources/set/a.json", R"({"entity": {"name": "a"}})");
    engine.GetAssets().Write("resources/set/sub/c.json", R"({"entity": {"name": "c"}})");
    engine.GetAssets().Write("resources/set/broken.json", R"({"entity": )");
    LogCapture log;
    std::vector<Asset*> all = Resources::Get().LoadAll("set");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->GetPath(), "set/a");
    EXPECT_EQ(all[1]->GetPath(), "set/b");
    EXPECT_EQ(all[2]->GetPath(), "set/sub/c");
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_EQ(Resources::Get().Load("../build"), nullptr);
    EXPECT_NE(Resources::Get().LoadByName("c"), nullptr);
}

}  // namespace
}  // namespace nw::test
