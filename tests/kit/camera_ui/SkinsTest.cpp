/*
 * These tests drive skin loading and mesh switching through a small engine instance. SkinsTest
 * writes two skin templates and loads scenes from level data. An ObjectSkinner or
 * GroupObjectSkinner then puts a template instance under a holder, and the tests read it back
 * through the hierarchy, the change events and the log. SwitchSkinsTest builds on that fixture and
 * samples a renderer's mesh frame by frame to time the alternation between two meshes. Preferences
 * are static and shared between tests, so the fixture empties them on both sides of a test, and a
 * saved skin has to be written before its scene is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/camera_ui/GroupObjectSkinner.h"
#include "kit/camera_ui/KitCameraUiTypes.h"
#include "kit/camera_ui/ObjectSkinner.h"
#include "kit/camera_ui/SwitchSkins.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Two skin templates ("Red", "Blue") under skins/car, each with a marker child, and a
// level scene the test writes per case.
class SkinsTest : public ::testing::Test {
protected:
    // The types are registered before a test loads a scene, because level data names its
    // components by type string. Preferences left by an earlier test would change which skin an
    // auto load picks, so they are emptied first.
    SkinsTest() {
        RegisterKitCameraUiTypes();
        Prefs::DeleteAll();
        for (const char* skin : {"Red", "Blue"}) {
            // The template's root is called "RootRed" or "RootBlue", unlike its file name. A test
            // that finds an instance named "Red" therefore proves that the skinner named it after
            // the requested skin and did not keep the root's own name.
            engine.GetAssets().Write(std::string("resources/skins/car/") + skin + ".json",
                                     std::string(R"({"entity": {"name": "Root)") + skin +
                                         R"(", "children": [{"name": "Part"}]}})");
        }
    }
    // Keeps saved skins from leaking into whichever test runs next in the same process.
    ~SkinsTest() override { Prefs::DeleteAll(); }

    // The path must name an entity of the active scene, written from the root with slashes, as in
    // "Car/Holder". The added failure message shows which path was missing.
    Entity& Find(const std::string& path) {
        Entity* e = engine.Get().GetActiveScene().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    template <class T>
    T& Get(const std::string& path) {
        // The entity must carry a T, since the result is dereferenced directly.
        return *Find(path).GetComponent<T>();
    }
    // Names of the children of path, skipping those being destroyed.
    std::vector<std::string> Children(const std::string& path) {
        std::vector<std::string> names;
        for (Transform* child : Find(path).GetTransform().GetChildren()) {
            // A replaced skin may still hang under its holder while its destruction is pending.
            // Skipping it lets a test check the children straight after an immediate switch,
            // without running a frame first.
            if (!child->GetEntity().IsDestroying()) names.push_back(child->GetEntity().GetName());
        }
        return names;
    }

    TestEngine engine;
    LogCapture log;
};

// The %s sits inside the component object, right after its last property. Text put there must be
// empty or begin with a comma to keep the JSON valid.
const char* kSkinner = R"({"entities": [
  {"name": "Car", "components": [{"type": "ObjectSkinner", "objectID": "car",
    "skinsPath": "skins/car", "defaultSkin": "Red", "skinHolder": {"ref": "Car/Holder"}%s}],
   "children": [{"name": "Holder"}]}]})";

// Replaces the two characters of "%s" with extra. For example, passing , "autoLoadSavedSkin": true
// adds that property to the skinner, and an empty string yields the plain scene.
std::string SkinnerScene(const std::string& extra) {
    std::string s = kSkinner;
    s.replace(s.find("%s"), 2, extra);
    return s;
}

TEST_F(SkinsTest, LoadsSwitchesAndClearsSkins) {
    engine.LoadScene(SkinnerScene(""));
    auto& skinner = Get<ObjectSkinner>("Car");
    int changes = 0;
    // Listening starts before the first frame, so the later count of 1 also shows that no load
    // event was raised while the scene started up.
    skinner.OnSkinChanged.AddListener([&] { ++changes; });
    engine.RunFrames(1);
    EXPECT_EQ(skinner.CurrentSkin(), nullptr);  // no auto load

    // With immediate false the load may finish on a later frame, so the test runs one before it
    // looks for the instance.
    skinner.LoadSkin("Red", false);
    engine.RunFrames(1);
    Entity* red = skinner.CurrentSkin();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetName(), "Red");  // the template's name, not "...(Clone)"
    EXPECT_EQ(&red->GetTransform().GetParent()->GetEntity(), &Find("Car/Holder"));
    EXPECT_NE(engine.Get().GetActiveScene().Find("Car/Holder/Red/Part"), nullptr);
    EXPECT_EQ(changes, 1);

    // The skin in place is not loaded again: same instance, no event.
    skinner.LoadSkin("Red", false);
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains("No need to load the skin again."));
    EXPECT_EQ(skinner.CurrentSkin(), red);
    EXPECT_EQ(changes, 1);

    // Immediate switch replaces the instance in the same call.
    skinner.LoadSkin("Blue", true);
    // Read before another frame runs: the immediate load has already swapped the current skin and
    // raised the event.
    EXPECT_EQ(skinner.CurrentSkin()->GetName(), "Blue");
    EXPECT_EQ(changes, 2);
    engine.RunFrames(1);
    EXPECT_EQ(Children("Car/Holder"), std::vector<std::string>{"Blue"});

    // A missing skin is reported and leaves the current one, over frames or at once.
    for (bool immediate : {false, true}) {
        // Both passes expect the same message, so the log is emptied to make the second pass
        // produce its own.
        log.Clear();
        skinner.LoadSkin("Green", immediate);
        engine.RunFrames(1);
        EXPECT_TRUE(log.Contains("Couldn't load the skin.")) << immediate;
        EXPECT_EQ(skinner.CurrentSkin()->GetName(), "Blue");
        EXPECT_EQ(changes, 2);
    }

    skinner.ClearSkin();
    engine.RunFrames(1);
    EXPECT_EQ(skinner.CurrentSkin(), nullptr);
    EXPECT_TRUE(Children("Car/Holder").empty());
    // Clearing a skin raises no change event, so the count stays at the two successful loads, Red
    // and Blue.
    EXPECT_EQ(changes, 2);
}

// Level data alone can switch a skin: a button's click calls LoadSkin(name, immediate).
TEST_F(SkinsTest, AButtonLoadsASkinThroughLevelData) {
    // The args array fills the parameters of LoadSkin in order: "Blue" is the name and true is
    // immediate. Because the load is immediate, the children can be checked right after the click
    // with no frame in between.
    engine.LoadScene(R"({"entities": [
      {"name": "Car", "components": [{"type": "ObjectSkinner", "objectID": "car",
        "skinsPath": "skins/car", "skinHolder": {"ref": "Car/Holder"}}], "children": [{"name": "Holder"}]},
      {"name": "Shop", "components": [{"type": "Button", "OnClick": [
        {"target": "Car", "component": "ObjectSkinner", "call": "LoadSkin", "args": ["Blue", true]}]}]}]})");
    engine.RunFrames(1);
    Get<Button>("Shop").Click();
    EXPECT_EQ(Children("Car/Holder"), std::vector<std::string>{"Blue"});
}

TEST_F(SkinsTest, WithoutHolderTheSkinGoesUnderTheSkinnersEntity) {
    // No skinHolder is given here, so the instance is expected directly below Car, at "Car/Blue".
    engine.LoadScene(R"({"entities": [{"name": "Car", "components": [{"type": "ObjectSkinner",
        "skinsPath": "skins/car"}]}]})");
    engine.RunFrames(1);
    Get<ObjectSkinner>("Car").LoadSkin("Blue", true);
    EXPECT_NE(engine.Get().GetActiveScene().Find("Car/Blue/Part"), nullptr);
}

// The saved skin is read under objectID + "_SKIN" before the first frame, with the default
// when nothing is saved; a new skinner of the same object reads the same key.
TEST_F(SkinsTest, AutoLoadReadsTheStoredSkinKey) {
    struct Case {
        const char* saved;  // nullptr: nothing saved
        const char* expected;
    };
    for (const Case& c : {Case{nullptr, "Red"}, Case{"Blue", "Blue"}}) {
        // Each pass starts from empty preferences, so the first one really has nothing saved and
        // has to fall back to the default.
        Prefs::DeleteAll();
        // The value must be stored before the scene loads, because the skinner reads it while
        // starting up and does not look again later.
        if (c.saved) Prefs::SetString("car_SKIN", c.saved);
        engine.LoadScene(SkinnerScene(R"(, "autoLoadSavedSkin": true)"));
        engine.RunFrames(1);
        Entity* skin = Get<ObjectSkinner>("Car").CurrentSkin();
        ASSERT_NE(skin, nullptr) << c.expected;
        EXPECT_EQ(skin->GetName(), c.expected);
        // The skinners only read the key.
        EXPECT_EQ(Prefs::HasKey("car_SKIN"), c.saved != nullptr);
    }
    EXPECT_EQ(ObjectSkinner::GetSkinKey("car"), "car_SKIN");

    // A skinner controlled by a group loads nothing by itself.
    engine.LoadScene(SkinnerScene(R"(, "autoLoadSavedSkin": true, "controlledByGroup": true)"));
    // "Blue" is still saved under car_SKIN from the last pass and a default is set as well. The
    // missing skin can therefore come from controlledByGroup alone.
    engine.RunFrames(2);
    EXPECT_EQ(Get<ObjectSkinner>("Car").CurrentSkin(), nullptr);
}

TEST_F(SkinsTest, GroupAppliesOneSkinToEveryMemberInOrder) {
    // The key is built from the group's objectID, "bike", and not from that of a member.
    Prefs::SetString("bike_SKIN", "Blue");
    // The members' own settings are made to disagree with the group's. Front would auto load "Red"
    // under its own ID, and Back points to a folder with no templates. Both ending up with "Blue"
    // shows that the group's name and folder win.
    engine.LoadScene(R"({"entities": [
      {"name": "Bike", "components": [{"type": "GroupObjectSkinner", "objectID": "bike",
        "skinsPath": "skins/car", "defaultSkin": "Red", "autoLoadSavedSkin": true,
        "objectSkinners": [{"ref": "Bike/Front", "component": "ObjectSkinner"},
                           {"ref": "Bike/Back", "component": "ObjectSkinner"}]}],
       "children": [
        {"name": "Front", "components": [{"type": "ObjectSkinner", "controlledByGroup": true,
          "autoLoadSavedSkin": true, "objectID": "front", "defaultSkin": "Red",
          "skinsPath": "skins/car"}]},
        {"name": "Back", "components": [{"type": "ObjectSkinner", "controlledByGroup": true,
          "skinsPath": "elsewhere"}]}]}]})");
    auto& group = Get<GroupObjectSkinner>("Bike");
    std::vector<std::string> order;
    Get<ObjectSkinner>("Bike/Front").OnSkinChanged.AddListener([&] { order.push_back("front"); });
    Get<ObjectSkinner>("Bike/Back").OnSkinChanged.AddListener([&] { order.push_back("back"); });
    // All three listeners write to one list, so it records the order across objects as well as the
    // number of events. They are attached before the frame in which the group's auto load reports
    // its change.
    group.OnSkinChanged.AddListener([&] { order.push_back("group"); });
    engine.RunFrames(1);

    // The saved group skin reaches every member (from the group's folder), then the group's
    // own event is raised once.
    EXPECT_EQ(order, (std::vector<std::string>{"front", "back", "group"}));
    ASSERT_NE(group.CurrentSkin(), nullptr);
    // The group reports the instance worn by its first member, so the pointers are equal and not
    // merely the names.
    EXPECT_EQ(group.CurrentSkin(), Get<ObjectSkinner>("Bike/Front").CurrentSkin());
    EXPECT_EQ(group.CurrentSkin()->GetName(), "Blue");
    EXPECT_EQ(Get<ObjectSkinner>("Bike/Back").CurrentSkin()->GetName(), "Blue");

    order.clear();
    group.LoadSkin("Blue");
    EXPECT_TRUE(log.Contains("No need to load the skin again."));
    group.LoadSkin("Green");
    EXPECT_TRUE(log.Contains("Couldn't load the skin."));
    // Neither the repeated skin nor the missing one may raise an event, on the members or on the
    // group.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(Get<ObjectSkinner>("Bike/Back").CurrentSkin()->GetName(), "Blue");

    group.LoadSkin("Red");
    engine.RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"front", "back", "group"}));
    EXPECT_EQ(Children("Bike/Back"), std::vector<std::string>{"Red"});
}

TEST_F(SkinsTest, EmptyGroupHasNoSkinAndAppliesToNobody) {
    engine.LoadScene(R"({"entities": [{"name": "G", "components": [{"type":
        "GroupObjectSkinner", "skinsPath": "skins/car"}]}]})");
    auto& group = Get<GroupObjectSkinner>("G");
    int changes = 0;
    group.OnSkinChanged.AddListener([&] { ++changes; });
    engine.RunFrames(1);
    group.LoadSkin("Red");
    EXPECT_EQ(group.CurrentSkin(), nullptr);
    // With no members there is no instance to report, yet the group still raises its own event
    // once for the load.
    EXPECT_EQ(changes, 1);
}

// A ragdoll body whose mesh the test samples every frame.
class SwitchSkinsTest : public SkinsTest {
protected:
    SwitchSkinsTest() : target(Mesh::CreatePrimitive(PrimitiveMesh::Cube)) {
        engine.LoadScene(R"({"entities": [{"name": "Body", "components": [
            {"type": "SkinnedMeshRenderer", "primitive": "Capsule"}]}]})");
        engine.RunFrames(1);
        renderer = &Get<SkinnedMeshRenderer>("Body");
        // Remembered before any switching starts, as the reference for the entity's own mesh.
        original = renderer->GetSharedMesh();
        switcher = Find("Body").AddComponent<SwitchSkins>();
    }
    // Starts a run with the given seconds per switch and total seconds. The game time is stored
    // right after the call, and Changes measures from it.
    void Initialize(float speed, float duration) {
        SwitchSkins::SwitchSkinsData data;
        data.targetSkin = target.get();
        data.switchingSpeed = speed;
        data.switchingDuration = duration;
        switcher->Initialize(data);
        start = Time::GetTimeExact();
    }
    // Game times (since Initialize) at which the shown mesh changed, over seconds.
    std::vector<double> Changes(float seconds, Mesh*& last) {
        std::vector<double> times;
        last = renderer->GetSharedMesh();
        const double end = start + seconds;
        while (Time::GetTimeExact() < end) {
            engine.RunFrames(1);
            if (renderer->GetSharedMesh() != last) {
                times.push_back(Time::GetTimeExact() - start);
                last = renderer->GetSharedMesh();
            }
        }
        return times;
    }

    // The fixture owns this mesh; the switcher is handed a plain pointer to it.
    std::unique_ptr<Mesh> target;
    SkinnedMeshRenderer* renderer = nullptr;
    Mesh* original = nullptr;
    SwitchSkins* switcher = nullptr;
    double start = 0;
};

TEST_F(SwitchSkinsTest, AlternatesEverySpeedSecondsThenEndsOnTheOriginalMesh) {
    Initialize(0.1f, 1.0f);
    EXPECT_EQ(switcher->originalMesh.Get(), original);
    Mesh* last = nullptr;
    engine.RunFrames(1);
    // The first switch shows the entity's own mesh.
    EXPECT_EQ(renderer->GetSharedMesh(), original);
    // curSkin has already moved on to 1 while the original is still shown. It is back at 0 once
    // the run ends.
    EXPECT_EQ(switcher->curSkin, 1);
    const std::vector<double> times = Changes(1.5f, last);
    // Target at 0.1, 0.3, ... and back at 0.2, 0.4, ...; the last switch is the end at 1 s.
    ASSERT_GE(times.size(), 9u);
    // The nine switches from 0.1 to 0.9 leave the target on, since odd ones show it. Ending on the
    // original takes an even number of changes, so together with the check of last below the count
    // comes to ten, the tenth being the end at 1 s.
    ASSERT_LE(times.size(), 10u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Entry 0 belongs at 0.1 s, entry 1 at 0.2 s and so on. The tolerance covers a switch
        // landing on a frame slightly after its due time.
        EXPECT_NEAR(times[i], 0.1 * static_cast<double>(i + 1), 0.02) << i;
    }
    EXPECT_EQ(last, original);
    EXPECT_FALSE(switcher->IsEnabled());
    EXPECT_EQ(switcher->curSkin, 0);
    EXPECT_FALSE(switcher->IsInvoking());
}

TEST_F(SwitchSkinsTest, ZeroSpeedWearsTargetForGoodAndShortDurationNeverShowsIt) {
    Initialize(0.0f, 1.0f);
    // No frame has run yet: with zero speed, Initialize itself puts the target on.
    EXPECT_EQ(renderer->GetSharedMesh(), target.get());
    Mesh* last = nullptr;
    // Two seconds is twice the duration, which shows that the duration does not end a run with
    // zero speed.
    EXPECT_TRUE(Changes(2.0f, last).empty());
    EXPECT_EQ(last, target.get());
    EXPECT_TRUE(switcher->IsEnabled());

    // The first half leaves the target on, so the entity's own mesh is put back before the second
    // run.
    renderer->SetSharedMesh(original);
    switcher->SetEnabled(true);
    // The duration of 0.05 s is over before the first switch to the target would fall due at 0.1
    // s.
    Initialize(0.1f, 0.05f);
    std::vector<Mesh*> shown;
    for (int i = 0; i < 30; ++i) {
        engine.RunFrames(1);
        shown.push_back(renderer->GetSharedMesh());
    }
    for (Mesh* m : shown) EXPECT_EQ(m, original);
    EXPECT_FALSE(switcher->IsEnabled());
    EXPECT_FALSE(switcher->IsInvoking());
}

TEST_F(SwitchSkinsTest, DisablingStopsTheAlternation) {
    Initialize(0.1f, 1.0f);
    // 0.15 s lies between the switch to the target at 0.1 s and the one back at 0.2 s, so the
    // target is on when the switcher is disabled.
    engine.RunSeconds(0.15f);
    EXPECT_EQ(renderer->GetSharedMesh(), target.get());
    switcher->SetEnabled(false);
    EXPECT_FALSE(switcher->IsInvoking("SwitchSkin"));
    engine.RunSeconds(0.5f);
    // Disabling freezes the mesh that is showing. It does not bring back the original, unlike the
    // regular end of a run.
    EXPECT_EQ(renderer->GetSharedMesh(), target.get());
}

TEST_F(SwitchSkinsTest, WithoutRendererLogsAndDoesNothing) {
    Entity& bare = Entity::Create("Bare");
    auto* s = bare.AddComponent<SwitchSkins>();
    SwitchSkins::SwitchSkinsData data;
    // A speed above zero would start the alternation if there were a renderer, so the missing
    // invoke below is due to its absence.
    data.switchingSpeed = 0.1f;
    s->Initialize(data);
    EXPECT_TRUE(log.Contains("SkinnedMeshRenderer"));
    EXPECT_FALSE(s->IsInvoking());
}

}  // namespace
}  // namespace nw::test
