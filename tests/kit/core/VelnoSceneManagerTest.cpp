/*
 * A transition that finishes only when the test says so lets each stage of a covered load be
 * checked: LoadScene calls In, the callback given to In requests the load and is followed by Out,
 * and the scene changes when a frame runs. The requested scene is read as a pending index from the
 * engine's scene manager, with -1 for none. Transitions are components on entities in the
 * persistent scene, so they survive a load, yet can also be destroyed behind the manager's back.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/core/SceneTransition.h"
#include "kit/core/VelnoSceneManager.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeBuilder.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

using LogType = VelnoDebugger::LogType;
using Steps = std::vector<std::string>;

// One journal is shared by all held transitions, so a call to the wrong one shows up. It outlives
// a single test, which is why the fixture's constructor clears it.
std::vector<std::string>& TransitionJournal() {
    static std::vector<std::string> journal;
    return journal;
}

// A transition that records its halves and holds In's callback until the test releases it,
// as a real cover does while it fades in.
class HeldTransition : public SceneTransition {
public:
    // Filled from the template's JSON through the field registered in the fixture.
    std::string label;
    std::function<void()> pendingIn;

    void In(std::function<void()> onFinished) override {
        TransitionJournal().push_back(label + ".In");
        pendingIn = std::move(onFinished);
    }
    // The callback is never run, only noted in the journal. A plain "B.Out" entry therefore proves
    // that the manager passed an empty one.
    void Out(std::function<void()> onFinished) override {
        TransitionJournal().push_back(label + ".Out" + (onFinished ? " with callback" : ""));
    }
    // Ends the cover's fade-in: runs the held callback.
    void FinishIn() {
        // The callback is taken out before it runs, so a second FinishIn does nothing, and an In
        // call made from inside the callback can store a new one without losing it.
        auto fn = std::exchange(pendingIn, nullptr);
        if (fn) fn();
    }
};

// Gives each test the scenes Splash (0), Level1 (1) and Level2 (2) and four templates: A and B
// hold a HeldTransition, Base holds the plain SceneTransition, and Plain has no components.
class VelnoSceneManagerTest : public KitCoreFixture {
protected:
    VelnoSceneManagerTest() {
        // The constructor runs for each test but the type registration lasts for the whole
        // process, so the flag limits it to the first one.
        static bool registered = false;
        if (!registered) {
            registered = true;
            RegisterType<HeldTransition, SceneTransition>("HeldTransition")
                .Field("label", &HeldTransition::label);
        }
        TransitionJournal().clear();
        WriteScenes({"Splash", "Level1", "Level2"});
        WriteTemplate("A", R"([{"type": "HeldTransition", "label": "A"}])");
        WriteTemplate("B", R"([{"type": "HeldTransition", "label": "B"}])");
        WriteTemplate("Base", R"([{"type": "SceneTransition"}])");
        WriteTemplate("Plain", "[]");
        LoadBuildList();
    }
    // The components argument is raw JSON spliced in as it is, so it has to be a complete array,
    // such as "[]".
    void WriteTemplate(const std::string& name, const std::string& components) {
        engine.GetAssets().Write(
            "resources/transitions/" + name + ".json",
            R"({"entity": {"name": ")" + name + R"(", "components": )" + components + "}}");
    }
    // Resource paths leave out the "resources/" folder and the ".json" ending that WriteTemplate
    // adds.
    static EntityTemplate* Template(const std::string& name) {
        return Resources::Get().Load<EntityTemplate>("transitions/" + name);
    }
    // Gives null when registration is refused and also when the transition is not a
    // HeldTransition, as with Base.
    static HeldTransition* Register(const std::string& name) {
        return dynamic_cast<HeldTransition*>(
            VelnoSceneManager::RegisterSceneTransition(Template(name)));
    }
    static int Pending() { return Engine::Get().GetSceneManager().GetPendingLoad(); }
    // Empties the journal as it reads it, so the next check sees later steps only.
    static Steps TakeJournal() { return std::exchange(TransitionJournal(), {}); }
};

TEST_F(VelnoSceneManagerTest, LoadsUseTheLatestTransitionAndLoadWhenCovered) {
    HeldTransition* a = Register("A");
    HeldTransition* b = Register("B");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(b->GetEntity().GetScene().IsPersistent());

    VelnoSceneManager::LoadScene(1);
    EXPECT_EQ(TakeJournal(), Steps{"B.In"});
    EXPECT_EQ(Pending(), -1);  // nothing loads before the screen is covered
    // Releasing the cover requests the load and starts Out in the same call; no frame is needed in
    // between.
    b->FinishIn();
    EXPECT_EQ(Pending(), 1);
    EXPECT_EQ(TakeJournal(), Steps{"B.Out"});
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Level1");

    Ref<Entity> coverB(&b->GetEntity());
    // The list runs from newest to oldest, so index 0 is B and A moves to the front.
    VelnoSceneManager::UnregisterSceneTransition(0);
    // The frame lets the destruction of the component take effect before it is checked.
    engine.RunFrames(1);
    ASSERT_TRUE(coverB);  // unregistering destroys the component only
    EXPECT_EQ(coverB->GetComponent<HeldTransition>(), nullptr);
    ASSERT_EQ(VelnoSceneManager::activeTransitions.size(), 1u);
    VelnoSceneManager::LoadScene("Level2");
    EXPECT_EQ(TakeJournal(), Steps{"A.In"});
    a->FinishIn();
    EXPECT_EQ(Pending(), 2);
    EXPECT_EQ(TakeJournal(), Steps{"A.Out"});
}

TEST_F(VelnoSceneManagerTest, UnregisterKeepsTheEntityAndReportsUnknownTransitions) {
    HeldTransition* a = Register("A");
    ASSERT_NE(a, nullptr);
    Entity* entity = &a->GetEntity();
    // The Ref turns false once the component is gone, whereas the raw pointer could not be tested.
    Ref<HeldTransition> handle(a);

    // With one entry, 1 is just past the end and -1 lies below the start; both leave the list
    // unchanged.
    VelnoSceneManager::UnregisterSceneTransition(1);
    VelnoSceneManager::UnregisterSceneTransition(-1);
    EXPECT_EQ(VelnoSceneManager::activeTransitions.size(), 1u);
    VelnoSceneManager::UnregisterSceneTransition(a);
    EXPECT_TRUE(VelnoSceneManager::activeTransitions.empty());
    // The transition has already left the list, so this call and the null one below end in the
    // same message.
    VelnoSceneManager::UnregisterSceneTransition(a);
    VelnoSceneManager::UnregisterSceneTransition(nullptr);
    engine.RunFrames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.Get().GetPersistentScene().FindRoot("A"), entity);

    const std::string notInList =
        "The transition you're trying to unregister isn't in the active transitions list.";
    EXPECT_EQ(Lines(), (Steps{KitLine("Scene Manager", LogType::Verbose,
                                      "The index of the transition you're trying to unregister "
                                      "(1) isn't in the range of the active transitions list "
                                      "(count: 1)."),
                              KitLine("Scene Manager", LogType::Verbose,
                                      "The index of the transition you're trying to unregister "
                                      "(-1) isn't in the range of the active transitions list "
                                      "(count: 1)."),
                              KitLine("Scene Manager", LogType::Verbose, notInList),
                              KitLine("Scene Manager", LogType::Verbose, notInList)}));
}

TEST_F(VelnoSceneManagerTest, BaseTransitionLoadsAtOnce) {
    // The Register helper would give null here, because this is no HeldTransition.
    SceneTransition* base = VelnoSceneManager::RegisterSceneTransition(Template("Base"));
    ASSERT_NE(base, nullptr);
    VelnoSceneManager::LoadScene(2);
    // The base class runs In's callback straight away, so the load is pending without any release.
    EXPECT_EQ(Pending(), 2);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Level2");
    EXPECT_TRUE(VelnoSceneManager::activeTransitions.front());  // survived the load
}

TEST_F(VelnoSceneManagerTest, DestroyedTopTransitionLoadsDirectly) {
    Register("A");
    HeldTransition* b = Register("B");
    // Only the component is destroyed, and the manager is not told.
    Destroy(b);
    engine.RunFrames(1);
    VelnoSceneManager::LoadScene(1);
    // An empty journal shows that the older A does not step in for the destroyed B.
    EXPECT_EQ(TakeJournal(), Steps{});
    EXPECT_EQ(Pending(), 1);
}

TEST_F(VelnoSceneManagerTest, TransitionDestroyedWhileCoveringStillLoads) {
    HeldTransition* a = Register("A");
    VelnoSceneManager::LoadScene(1);
    // The callback is copied out because the component that holds it is about to be destroyed.
    std::function<void()> callback = a->pendingIn;
    Destroy(&a->GetEntity());
    engine.RunFrames(1);
    callback();
    EXPECT_EQ(Pending(), 1);
    // The load is still requested, but Out is skipped as there is no transition left to call.
    EXPECT_EQ(TakeJournal(), Steps{"A.In"});
}

TEST_F(VelnoSceneManagerTest, BadTemplatesAreRefused) {
    EXPECT_EQ(VelnoSceneManager::RegisterSceneTransition(nullptr), nullptr);
    EXPECT_EQ(VelnoSceneManager::RegisterSceneTransition(Template("Plain")), nullptr);
    EXPECT_TRUE(VelnoSceneManager::activeTransitions.empty());
    // A refused template must not leave an entity behind in the persistent scene.
    EXPECT_TRUE(engine.Get().GetPersistentScene().GetRootEntities().empty());
    EXPECT_EQ(Lines(),
              (Steps{KitLine("Scene Manager", LogType::Error,
                             "The transition you're attempting to register is null."),
                     KitLine("Scene Manager", LogType::Error,
                             "The transition game object you're attempting to register does not "
                             "have a transition script attached to it.")}));
}

TEST_F(VelnoSceneManagerTest, DefaultTransitionIsRegisteredAtStartUp) {
    WriteModule("Scenes", R"({"type": "SceneManagerSettings",
                              "DefaultTransition": {"asset": "transitions/A"}})");
    Boot(0);
    ASSERT_EQ(VelnoSceneManager::activeTransitions.size(), 1u);
    auto* a = dynamic_cast<HeldTransition*>(VelnoSceneManager::activeTransitions[0].Get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->label, "A");
    EXPECT_TRUE(a->GetEntity().GetScene().IsPersistent());
}

TEST_F(VelnoSceneManagerTest, WithoutModuleOrDefaultTransitionLoadsAreImmediate) {
    // The case without a module has to come first, since the file written for the second pass
    // stays among the assets.
    for (bool withModule : {false, true}) {
        SCOPED_TRACE(withModule ? "module without transition" : "no module");
        ResetKit();
        log.Clear();
        if (withModule) WriteModule("Scenes", R"({"type": "SceneManagerSettings"})");
        VelnoSettings::Initialize();
        VelnoSceneManager::Initialize();
        EXPECT_EQ(log.Contains(MissingLine("SceneManagerSettings")), !withModule);
        EXPECT_TRUE(VelnoSceneManager::activeTransitions.empty());
        VelnoSceneManager::LoadScene("Level1");
        EXPECT_EQ(Pending(), 1);
        // Clearing the request makes the second pass prove its own load and not see the index left
        // by the first.
        engine.Get().GetSceneManager().ClearPendingLoad();
    }
}

}  // namespace
}  // namespace nw::test
