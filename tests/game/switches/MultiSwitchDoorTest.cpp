/*
 * Drives a three-switch door by moving a probe body through its trigger volumes and watching the
 * events of the MultiTriggerEvent, the lit state of the MultiSwitchDoor's switches and the door's
 * Animator. A trigger's enter event goes to the group, which decides by its ordered flag whether
 * the visit counts, fails or is ignored; the door then lights or clears its switches and opens
 * once the group has succeeded. StartDoorLevel must run before the fixture's pointers are used. A
 * second fixture tests ChangeMultiMaterial, which swaps one material slot of a renderer, without
 * the door.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/switches/ChangeMultiMaterial.h"
#include "game/switches/GameSwitchesTypes.h"
#include "game/switches/MultiSwitchDoor.h"
#include "game/switches/MultiTriggerEvent.h"
#include "game/switches/OneSwitchDoor.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "tests/game/switches/SwitchesFixture.h"

namespace nw::test {
namespace {

// The shipped three-switch door at (0, 0, 8): switch i's volume is centred on
// (-3 + 3 i, 0.5, 8).
Vector3 AtSwitch(int i) {
    return {-3.0f + 3.0f * static_cast<float>(i), 0.5f, 8.0f};
}
// Far from all three volumes, whose centres lie at x = -3, 0 and 3. The probe also starts here, so
// no switch is entered at boot.
const Vector3 kAway{20, 0.5f, 0};

class MultiSwitchDoorTest : public SwitchesFixture {
protected:
    // Boots with the door; ordered makes its group ordered, moreSet adds overrides (", key:
    // value"). A probe body (layer 8) enters the switches.
    void StartDoorLevel(bool ordered, const std::string& moreSet = "") {
        // moreSet is pasted inside the "set" object right after the ordered value, so it has to
        // begin with a comma and must not close the object.
        StartSwitchLevel(std::string(R"({"template": "templates/MultiSwitchDoor", "name": "Door",
            "position": [0, 0, 8], "set": {"MultiTriggerEvent.ordered": )") +
                         (ordered ? "true" : "false") + moreSet + "}}," +
                         Probe("Probe", "Untagged", 8, "[20, 0.5, 0]"));
        // The components exist only once the level has started. The listeners record the group's
        // events in order, next to whatever the door itself does with them.
        group = &Get<MultiTriggerEvent>("Door");
        door = &Get<MultiSwitchDoor>("Door");
        animator = &Get<Animator>("Door/Door");
        group->OnSuccess.AddListener([this](int i) { successes.push_back(i); });
        group->OnAllSuccess.AddListener([this] { ++allSuccesses; });
        group->OnFail.AddListener([this] { ++fails; });
    }
    // The probe enters switch i's volume, then leaves it again.
    void Visit(int i) {
        // Moving away again matters: the next visit to the same switch is then a new enter event,
        // not a body that stayed inside.
        MoveTo("Probe", AtSwitch(i));
        MoveTo("Probe", kAway);
    }
    std::vector<bool> Lit() {
        std::vector<bool> out;
        for (const MultiSwitchDoor::DoorSwitch& s : door->GetSwitches()) out.push_back(s.On);
        return out;
    }
    // Runs one frame first so that the animator can act on a trigger set by the last visit.
    bool DoorOpen() {
        engine.RunFrames(1);
        return animator->IsInState("Open");
    }

    MultiTriggerEvent* group = nullptr;
    MultiSwitchDoor* door = nullptr;
    Animator* animator = nullptr;
    std::vector<int> successes;
    int allSuccesses = 0;
    int fails = 0;
};

TEST_F(MultiSwitchDoorTest, AnUnorderedGroupCountsEachTriggerOnceAndSucceedsOnce) {
    StartDoorLevel(false);
    ASSERT_EQ(group->GetTriggeredList(), std::vector<bool>(3, false));
    // Of the visits 2, 0, 0 the repeat adds nothing, leaving successes at {2, 0} and the door
    // closed with switch 1 unlit.
    Visit(2);
    Visit(0);
    Visit(0);
    EXPECT_EQ(successes, (std::vector<int>{2, 0}));
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(DoorOpen());
    Visit(1);
    EXPECT_EQ(successes, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(allSuccesses, 1);
    EXPECT_EQ(group->GetLastTriggeredIndex(), 1);
    EXPECT_EQ(Lit(), std::vector<bool>(3, true));
    EXPECT_TRUE(DoorOpen());

    // Done for good: nothing counts again and an unordered group never fails.
    for (int i : {0, 1, 2}) Visit(i);
    // Seven visits were made in all, yet only three counted, which also explains the three clicks
    // and the single success sound below.
    EXPECT_EQ(successes.size(), 3u);
    EXPECT_EQ(allSuccesses, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(Sounds("click"), 3);
    EXPECT_EQ(Sounds("hack_success"), 1);
    EXPECT_EQ(Sounds("hack_fail"), 0);
}

TEST_F(MultiSwitchDoorTest, AnOrderedGroupEnteredOutOfOrderFailsAndStartsOverAtTheFirst) {
    StartDoorLevel(true);
    Visit(0);
    // After 0 the group expects 1, so entering 2 fails. The failure wipes the progress of switch 0
    // as well: no trigger counted, no switch lit, last index back to -1.
    Visit(2);
    EXPECT_EQ(successes, (std::vector<int>{0}));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(Lit(), std::vector<bool>(3, false));
    EXPECT_EQ(group->GetTriggeredList(), std::vector<bool>(3, false));
    EXPECT_EQ(group->GetLastTriggeredIndex(), -1);
    EXPECT_FALSE(Find("Door/Switch 0/OnVisuals").IsActiveSelf());
    EXPECT_EQ(Sounds("hack_fail"), 1);

    // The next attempt must start with 0 again: 1 first fails at once.
    Visit(1);
    EXPECT_EQ(fails, 2);
    // The failed visit is not recorded as a success, so the list still holds only the 0 from the
    // first attempt.
    EXPECT_EQ(successes, (std::vector<int>{0}));

    for (int i : {0, 1, 2}) Visit(i);
    // The leading 0 belongs to the failed first attempt; the full run then adds 0, 1, 2.
    EXPECT_EQ(successes, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(allSuccesses, 1);
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(Lit(), std::vector<bool>(3, true));
    EXPECT_TRUE(DoorOpen());
}

// Disabling the group removes all run-time listeners from its triggers, including those that other
// code added. Anything else that listens to such a trigger has to add itself again afterwards.
TEST_F(MultiSwitchDoorTest, DisablingTheGroupSilencesEveryRunTimeListenerOfItsTriggers) {
    StartDoorLevel(false);
    int heard = 0;
    Get<CustomTrigger>("Door/Switch 0/Trigger").OnEnter.AddListener([&](Collider*) { ++heard; });
    // Switch 1 is visited while the group is enabled, so its success is recorded; the outside
    // listener sits on switch 0 and hears nothing from it.
    Visit(1);
    group->SetEnabled(false);
    Visit(0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(successes, (std::vector<int>{1}));

    // Enabled again, the group hears its triggers once more; the other listener stays gone.
    group->SetEnabled(true);
    // Switch 0 did not count while the group was disabled, so this visit is its first success, and
    // switch 1's earlier one is kept.
    Visit(0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(successes, (std::vector<int>{1, 0}));
}

TEST_F(MultiSwitchDoorTest, ADoorEnabledAgainStillTurnsASwitchOnWithOneClick) {
    StartDoorLevel(false);
    // If enabling added a second set of listeners, one visit would click twice.
    door->SetEnabled(false);
    door->SetEnabled(true);
    Visit(0);
    EXPECT_EQ(Sounds("click"), 1);
}

TEST_F(MultiSwitchDoorTest, IndicesWithoutASwitchOrTriggerAreIgnored) {
    StartDoorLevel(false);
    LogCapture log;
    // 3 is one past the last switch and -1 is below the first; neither lights a switch or makes a
    // sound.
    door->OnSwitchActivated(3);
    door->OnSwitchActivated(-1);
    EXPECT_EQ(Lit(), std::vector<bool>(3, false));
    EXPECT_EQ(Sounds("click"), 0);

    // The group ignores the same two indices, and names the bad index and its own trigger count in
    // the log.
    group->TriggerEnter(nullptr, 3);
    group->TriggerEnter(nullptr, -1);
    EXPECT_TRUE(successes.empty());
    EXPECT_TRUE(log.Contains("MultiTriggerEvent on \"Door\": no trigger at index 3 (it has 3)."));
}

TEST_F(MultiSwitchDoorTest, ADoorWithTooFewSwitchesIsReportedAndStillOpens) {
    // The capture has to exist before the level starts, because the mismatch is reported during
    // start-up.
    LogCapture log;
    StartDoorLevel(false, R"(, "MultiSwitchDoor.switches": [])");
    EXPECT_TRUE(log.Contains("MultiSwitchDoor on \"Door\" has 0 switches for 3 triggers"));
    // The group counts triggers without needing switches, so three visits still open the door.
    // Only the feedback is lost, hence no clicks.
    for (int i : {0, 1, 2}) Visit(i);
    EXPECT_EQ(allSuccesses, 1);
    EXPECT_TRUE(DoorOpen());
    EXPECT_EQ(Sounds("click"), 0);
}

TEST_F(MultiSwitchDoorTest, SwitchShowsTheStateOnBulbButtonPositionAndVisuals) {
    StartDoorLevel(false);
    MultiSwitchDoor::DoorSwitch& s = door->GetSwitches()[1];
    auto* onMat = static_cast<Material*>(Resources::Get().Load("materials/SwitchOn"));
    auto* offMat = static_cast<Material*>(Resources::Get().Load("materials/SwitchOff"));
    auto* body = static_cast<Material*>(Resources::Get().Load("materials/SwitchBody"));
    auto& bulb = Get<MeshRenderer>("Door/Switch 1/Bulb");
    auto& button = Get<MeshRenderer>("Door/Switch 1/Button");
    // Going on, off and on again covers both directions, and shows that turning off leaves nothing
    // that stops a later turn on.
    for (bool on : {true, false, true}) {
        s.Switch(on);
        Material* m = on ? onMat : offMat;
        // The bulb has two slots and only the second follows the state; the body material in slot
        // 0 must survive each change. The button has a single slot, which is replaced.
        EXPECT_EQ(bulb.GetSharedMaterials(), (std::vector<Material*>{body, m})) << on;
        EXPECT_EQ(button.GetSharedMaterials(), (std::vector<Material*>{m})) << on;
        EXPECT_EQ(WorldPosition("Door/Switch 1/Button"),
                  WorldPosition(on ? "Door/Switch 1/OnPos" : "Door/Switch 1/OffPos"))
            << on;
        EXPECT_EQ(Find("Door/Switch 1/OnVisuals").IsActiveSelf(), on);
        EXPECT_EQ(s.On, on);
    }
    // The other switches are untouched.
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false}));
    // Switch 0 shares the same materials, so this would fail if a change altered more than its own
    // switch's renderer.
    EXPECT_EQ(Get<MeshRenderer>("Door/Switch 0/Button").GetSharedMaterial(), offMat);

    // A switch without visuals or parts still stores its state.
    MultiSwitchDoor::DoorSwitch bare;
    // None of the references is set here, so Switch must check each one before using it.
    bare.Switch(true);
    EXPECT_TRUE(bare.On);
}

TEST_F(MultiSwitchDoorTest, TheShippedTemplatesLoadWithEveryPartInPlace) {
    LogCapture log;
    StartSwitchLevel(R"({"template": "templates/MultiSwitchDoor", "name": "Door"},
        {"template": "templates/OneSwitchDoor", "name": "Plate", "position": [0, 0, 20]})");
    // The kit's start-up reports the settings modules this level leaves out; nothing else may
    // be logged.
    for (const std::string& line : log.GetLines()) {
        if (line.find("Couldn't find the settings object") == line.npos) ADD_FAILURE() << line;
    }

    door = &Get<MultiSwitchDoor>("Door");
    ASSERT_EQ(door->GetSwitches().size(), 3u);
    ASSERT_EQ(Get<MultiTriggerEvent>("Door").GetTriggers().size(), 3u);
    // Trigger i and switch i have to belong to the same "Switch i" entity, since the index is the
    // only link between the group's list and the door's. The remaining checks resolve each
    // reference to the exact part by path, so a reference to a neighbouring switch's part fails.
    for (int i = 0; i < 3; ++i) {
        const std::string path = "Door/Switch " + std::to_string(i);
        const MultiSwitchDoor::DoorSwitch& s = door->GetSwitches()[i];
        EXPECT_EQ(Get<MultiTriggerEvent>("Door").GetTriggers()[i].Get(),
                  &Get<CustomTrigger>(path + "/Trigger"));
        ASSERT_NE(s.bulbMatChanger.Get(), nullptr) << path;
        EXPECT_EQ(s.bulbMatChanger->GetMeshRenderer(), &Get<MeshRenderer>(path + "/Bulb"));
        EXPECT_EQ(Get<MeshRenderer>(path + "/Bulb").GetMaterialCount(), 2) << path;
        EXPECT_EQ(s.buttonMeshRenderer.Get(), &Get<MeshRenderer>(path + "/Button"));
        EXPECT_NE(s.onMat.Get(), nullptr);
        EXPECT_NE(s.offMat.Get(), nullptr);
        EXPECT_EQ(s.buttonTrans.Get(), &Find(path + "/Button"));
        EXPECT_EQ(s.buttonOnPos.Get(), &Find(path + "/OnPos"));
        EXPECT_EQ(s.buttonOffPos.Get(), &Find(path + "/OffPos"));
        EXPECT_EQ(s.onVisuals.Get(), &Find(path + "/OnVisuals"));
        // The template ships in the off state, with the visuals hidden until the switch is lit.
        EXPECT_FALSE(s.onVisuals->IsActiveSelf());
    }
    EXPECT_TRUE(Get<Animator>("Door/Door").IsInState("Closed"));
    EXPECT_TRUE(Get<Animator>("Plate/Door").IsInState("Closed"));
    EXPECT_EQ(Get<OneSwitchDoor>("Plate").GetRequiredStanding(), 1);
}

// ChangeMultiMaterial on its own: a renderer with three slots.
class ChangeMultiMaterialTest : public ::testing::Test {
protected:
    ChangeMultiMaterialTest() {
        RegisterGameSwitchesTypes();
        for (auto& m : mats) m = std::make_unique<Material>();
        // "Bulb" has its renderer reference set, while "Loose" deliberately has none and serves
        // the missing-renderer case.
        engine.LoadScene(R"({"entities": [{"name": "Bulb", "components": [
            {"type": "MeshFilter", "primitive": "Sphere"}, {"type": "MeshRenderer"},
            {"type": "ChangeMultiMaterial", "meshRenderer": {"ref": "Bulb"}}]},
          {"name": "Loose", "components": [{"type": "ChangeMultiMaterial"}]}]})");
        Entity* bulb = engine.Get().GetActiveScene().FindRoot("Bulb");
        renderer = bulb->GetComponent<MeshRenderer>();
        changer = bulb->GetComponent<ChangeMultiMaterial>();
        // Three distinct materials make it visible which slot a change hit.
        renderer->SetSharedMaterials({A(), B(), C()});
    }
    Material* A() { return mats[0].get(); }
    Material* B() { return mats[1].get(); }
    Material* C() { return mats[2].get(); }
    // The fourth material is not in the starting list, so finding it in a slot proves that the
    // slot was changed.
    Material* X() { return mats[3].get(); }

    TestEngine engine;
    std::unique_ptr<Material> mats[4];
    MeshRenderer* renderer = nullptr;
    ChangeMultiMaterial* changer = nullptr;
};

TEST_F(ChangeMultiMaterialTest, OnlyTheGivenSlotChanges) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(ChangeMultiMaterial&, Material*);
        int slot;
    };
    const Case cases[] = {
        {"ChangeMaterial(2)", [](ChangeMultiMaterial& c, Material* m) { c.ChangeMaterial(2, m); },
         2},
        {"ChangeMaterialOne", [](ChangeMultiMaterial& c, Material* m) { c.ChangeMaterialOne(m); },
         0},
        {"ChangeMaterialTwo", [](ChangeMultiMaterial& c, Material* m) { c.ChangeMaterialTwo(m); },
         1},
    };
    for (const Case& c : cases) {
        // Restores the three slots before each case; otherwise the material set by the previous
        // case would still be there.
        renderer->SetSharedMaterials({A(), B(), C()});
        c.change(*changer, X());
        std::vector<Material*> expected{A(), B(), C()};
        // The expected list differs from the start in one place, so the comparison also checks
        // that the other two slots kept their materials.
        expected[c.slot] = X();
        EXPECT_EQ(renderer->GetSharedMaterials(), expected) << c.name;
    }
}

TEST_F(ChangeMultiMaterialTest, ASlotOutsideTheListOrAMissingRendererIsReportedAndChangesNothing) {
    LogCapture log;
    // Valid slots are 0 to 2, so 3 and -1 test both edges.
    changer->ChangeMaterial(3, X());
    changer->ChangeMaterial(-1, X());
    EXPECT_EQ(renderer->GetSharedMaterials(), (std::vector<Material*>{A(), B(), C()}));
    EXPECT_TRUE(log.Contains("material slot 3 is outside the 3 slots of \"Bulb\""));
    EXPECT_TRUE(log.Contains("material slot -1 is outside the 3 slots of \"Bulb\""));

    auto* loose =
        engine.Get().GetActiveScene().FindRoot("Loose")->GetComponent<ChangeMultiMaterial>();
    // Without a renderer the call logs the owner's name and returns instead of dereferencing null.
    loose->ChangeMaterialTwo(X());
    EXPECT_TRUE(log.Contains("ChangeMultiMaterial on \"Loose\" has no meshRenderer."));
}

}  // namespace
}  // namespace nw::test
