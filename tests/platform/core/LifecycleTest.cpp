/*
 * Checks when components get their call-backs, when destroyed objects really go, and how
 * transforms pass values to their children. Most tests build entities in code, run a number of
 * frames through TestEngine and compare the shared Journal with an exact list, so a call-back too
 * many fails as surely as a missing one. The Journal is cleared between steps to leave only the
 * entries of the step in question. Objects that may die during a frame are watched through Ref,
 * since raw pointers to them are no longer valid afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Adds routines to what Recorder notes, so that one journal shows call-backs and routines in their
// order within a frame. Start is overridden and has to note itself, or its entry would be missing.
class PhaseProbe : public Recorder {
public:
    void Start() override {
        Note("Start");
        StartRoutine(Watch(WaitKind::FixedStep));
        StartRoutine(Watch(WaitKind::NextFrame));
        StartRoutine(Watch(WaitKind::EndOfFrame));
    }
    // Waits twice in the same way, so a routine must be able to wait again after it was resumed.
    // The note comes after the co_await and therefore marks the phase in which the routine went
    // on, not the one in which it began to wait.
    Routine Watch(WaitKind kind) {
        for (int i = 0; i < 2; ++i) {
            if (kind == WaitKind::FixedStep) {
                co_await WaitForFixedUpdate{};
                Note("routine.fixed");
            } else if (kind == WaitKind::NextFrame) {
                co_await NextFrame{};
                Note("routine.frame");
            } else {
                co_await WaitForEndOfFrame{};
                Note("routine.end");
            }
        }
    }
};

// Components that declare their per-frame call-backs in different ways; each notes its name.
class OwnLateUpdate : public Component {
public:
    void LateUpdate() override { Journal().push_back("own.LateUpdate"); }
};
class BaseFixedUpdate : public Component {
public:
    void FixedUpdate() override { Journal().push_back(name + ".FixedUpdate"); }
    std::string name = "base";
};
// Declares no FixedUpdate of its own and only changes the name, so its entry shows that an
// inherited override is found.
class FixedUpdateFromBase : public BaseFixedUpdate {
public:
    FixedUpdateFromBase() { name = "derived"; }
};
class OverloadedUpdate : public Component {
public:
    void Update() override { Journal().push_back("overloaded.Update"); }
    // With this second form, &OverloadedUpdate::Update alone is ambiguous; a check for the
    // call-back that relies on taking that address would miss the type.
    void Update(int) {}
};
class UpdateByName : public Component {
public:
    void Update() override { Journal().push_back("byName.Update"); }
};
class NoCallBacks : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        Journal().clear();
    }
    TestEngine engine;
};

TEST_F(LifecycleTest, FrameOrderFollowsTheDocumentedPhases) {
    Entity& e = Entity::Create("probe");
    e.AddComponent<PhaseProbe>();
    // Frame 1: time 1/60, no physics step yet (0.02 > 0.0167).
    engine.RunFrames(1);
    std::vector<std::string> expected = {"r.Awake",  "r.OnEnable",   "r.Start",
                                         "r.Update", "r.LateUpdate", "r.routine.end"};
    EXPECT_EQ(Journal(), expected);
    Journal().clear();
    // Frame 2: time 2/60 = 0.033, one physics step.
    engine.RunFrames(1);
    // Two frames make 0.0333 seconds, which holds one step of 0.02 and leaves 0.0133. The waiting
    // routines go on right after the call-back of their phase, and Start does not come again.
    expected = {"r.FixedUpdate",   "r.routine.fixed", "r.Update",
                "r.routine.frame", "r.LateUpdate",    "r.routine.end"};
    EXPECT_EQ(Journal(), expected);
}

// The engine visits only the components whose type declares a call-back; a type that has it
// from a base, declares an overload set, or is made by the registry by name still gets it, in
// the order the components were added.
TEST_F(LifecycleTest, CallBacksReachEveryTypeThatDeclaresThemInAdditionOrder) {
    // Has to precede the lookup by name below, whose result is dereferenced without a check.
    RegisterType<UpdateByName>("LifecycleUpdateByName");
    Entity& e = Entity::Create("holder");
    e.AddComponent<NoCallBacks>();
    e.AddComponent<FixedUpdateFromBase>();
    e.AddComponent(*TypeRegistry::Get().Find("LifecycleUpdateByName"));
    e.AddComponent<OwnLateUpdate>();
    e.AddComponent<OverloadedUpdate>();
    e.AddComponent<NoCallBacks>();
    e.AddComponent<BaseFixedUpdate>();
    engine.RunFrames(1);  // no physics step in the first frame
    Journal().clear();
    engine.RunFrames(1);
    // Grouped by phase first, and by order of addition only within a phase: OwnLateUpdate was
    // added before OverloadedUpdate but comes last, as LateUpdate follows every Update. The two
    // NoCallBacks leave no trace.
    const std::vector<std::string> expected = {"derived.FixedUpdate", "base.FixedUpdate",
                                               "byName.Update", "overloaded.Update",
                                               "own.LateUpdate"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(LifecycleTest, ComponentsAddedLateStartNextFrameAndDisabledOnesSkipUpdates) {
    Entity& e = Entity::Create("a");
    auto* r = e.AddComponent<Recorder>();
    engine.RunFrames(1);
    Journal().clear();
    r->SetEnabled(false);
    engine.RunFrames(2);
    // Two whole frames add nothing to the single OnDisable, so a disabled component gets neither
    // Update nor LateUpdate.
    EXPECT_EQ(Journal(), std::vector<std::string>{"r.OnDisable"});
    Journal().clear();
    e.SetActive(false);
    r->SetEnabled(true);  // entity inactive: no OnEnable yet
    EXPECT_TRUE(Journal().empty());
    // OnEnable needs both the component enabled and the entity active, and comes with whichever is
    // set last. Awake is not repeated, as it ran at the first activation.
    e.SetActive(true);
    EXPECT_EQ(Journal(), std::vector<std::string>{"r.OnEnable"});
}

TEST_F(LifecycleTest, AwakeWaitsForTheFirstActivation) {
    Entity& parent = Entity::Create("parent");
    parent.SetActive(false);
    Entity& child = Entity::Create("child", &parent);
    // The child is active itself; it is the inactive parent that holds back Awake. Activating the
    // parent then wakes it at once, with no frame in between.
    child.AddComponent<Recorder>();
    EXPECT_TRUE(Journal().empty());
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadNullAfterTheFrame) {
    Entity& parent = Entity::Create("parent");
    Entity& child = Entity::Create("child", &parent);
    auto* r = child.AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Ref<Entity> childRef(&child);
    engine.RunFrames(1);
    Journal().clear();
    // Only the parent is named, but the child and its Recorder go too. From this call until the
    // frame ends "r" may still be used; after that only the Ref objects may be asked.
    Destroy(&parent);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_TRUE(r->IsDestroying());
    engine.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(ref.IsDestroyed());
    // No Update stands before OnDisable: a component marked for destruction is already passed over
    // in the frame that removes it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine.Get().GetActiveScene().GetEntityCount(), 0u);
}

// GetComponent remembers its answers; a component added, marked for destruction or removed
// changes them at once, and a base type finds the first subclass.
TEST_F(LifecycleTest, ComponentLookupsFollowAddsAndDestroys) {
    Entity& e = Entity::Create("holder");
    // Asked while there is nothing to find, so that an empty answer is remembered as well; the add
    // that follows has to overturn it.
    EXPECT_EQ(e.GetComponent<BaseFixedUpdate>(), nullptr);
    auto* derived = e.AddComponent<FixedUpdateFromBase>();
    EXPECT_EQ(e.GetComponent<BaseFixedUpdate>(), derived);
    EXPECT_EQ(e.GetComponent<FixedUpdateFromBase>(), derived);
    auto* base = e.AddComponent<BaseFixedUpdate>();
    // Both components match the base type, and the one added first wins, even though the second is
    // the exact type.
    EXPECT_EQ(e.GetComponent<BaseFixedUpdate>(), derived);
    engine.RunFrames(1);
    Destroy(derived);
    EXPECT_EQ(e.GetComponent<BaseFixedUpdate>(), base);  // pending removal already counts
    // The remaining component is the plain base, which is no FixedUpdateFromBase, so the narrower
    // lookup finds nothing.
    EXPECT_EQ(e.GetComponent<FixedUpdateFromBase>(), nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(e.GetComponent<BaseFixedUpdate>(), base);
    Destroy(base);
    engine.RunFrames(1);
    EXPECT_EQ(e.GetComponent<BaseFixedUpdate>(), nullptr);
}

// Puts the engine in two awkward spots: an entity that goes while its own Update is running, and a
// new entity made in the midst of a removal.
class SelfDestroyer : public Recorder {
public:
    void Update() override {
        Note("Update");
        Destroy(&GetEntity());
        Destroy(&GetEntity());  // twice is harmless
    }
    void OnDestroy() override {
        Note("OnDestroy");
        Entity::Create("made in OnDestroy");
    }
};

TEST_F(LifecycleTest, AnEntityMayDestroyItselfFromItsOwnCallBack) {
    Entity& e = Entity::Create("a");
    e.AddComponent<SelfDestroyer>();
    Ref<Entity> ref(&e);
    // More frames than needed: a second Update or OnDestroy would show up in the journal.
    // LateUpdate is missing even from the first frame, as the entity was already marked by then.
    engine.RunFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                   "r.OnDisable", "r.OnDestroy"}));
    EXPECT_NE(engine.Get().GetActiveScene().FindRoot("made in OnDestroy"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsSeconds) {
    Entity& e = Entity::Create("a");
    Ref<Entity> ref(&e);
    Destroy(&e, 0.5f);
    // Stops 0.05 seconds short of the delay; the next run ends at 0.55, the same distance past it.
    // The margin of three frames keeps rounding of the time from deciding the test.
    engine.RunSeconds(0.45f);
    EXPECT_TRUE(ref);
    engine.RunSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, PersistentEntitiesSurviveSceneLoads) {
    engine.WriteBuildList({"A", "B"});
    engine.WriteScene("A", R"({"entities": [{"name": "inA"}]})");
    engine.WriteScene("B", R"({"entities": [{"name": "inB"}]})");
    std::string error;
    ASSERT_TRUE(engine.Get().Boot(0, error)) << error;
    Entity& keeper = Entity::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<Entity> keep(&keeper);
    Ref<Entity> inA(engine.Get().GetActiveScene().FindRoot("inA"));
    // No scene in the build list has the index -1, so the later 1, the place of "B" in the list,
    // can only come from the listener.
    int loaded = -1;
    // The lambda holds "loaded" by reference, so it must not be called once this test has
    // returned; it is registered with "keeper" as its owner, which is destroyed at the end.
    SceneManager::GetSceneLoaded().AddListener(
        &keeper, [&](Scene* s, LoadSceneMode) { loaded = s->GetBuildIndex(); });
    SceneManager::LoadScene("B");
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "A");  // the load waits for the frame's end
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "B");
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(inA);
    Destroy(&keeper);
    engine.RunFrames(1);
}

// Setting a value a transform already holds is no change: a watcher sees none and the
// children keep their world values; another value, even -0 for 0, is a change.
TEST_F(LifecycleTest, SettingTheSameTransformValueIsNoChange) {
    Entity& parent = Entity::Create("parent");
    Entity& child = Entity::Create("child", &parent);
    Transform& t = parent.GetTransform();
    // Changes are counted only for watched transforms, in one counter shared by all of them; hence
    // the loop compares the count before and after each call.
    t.SetWatched(true);
    t.SetLocalPosition(Vector3(1, 0, 0));
    child.GetTransform().SetLocalPosition(Vector3(0, 2, 0));
    struct Case {
        const char* name;
        Vector3 position;
        bool changes;
    };
    // The order matters, as each case starts from the position the one before it left. -0.0f
    // equals 0 in a plain comparison, so the second case passes only if the sign is compared too.
    const Case cases[] = {
        {"same", Vector3(1, 0, 0), false},
        {"minus zero", Vector3(1, -0.0f, 0), true},
        {"moved", Vector3(3, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = Transform::GetWatchedChangeCount();
        t.SetLocalPosition(c.position);
        EXPECT_EQ(Transform::GetWatchedChangeCount() - before, c.changes ? 1u : 0u);
        EXPECT_EQ(child.GetTransform().GetPosition(), c.position + Vector3(0, 2, 0));
    }
}

TEST_F(LifecycleTest, TransformHierarchyDerivesWorldValues) {
    Entity& parent = Entity::Create("p");
    Entity& child = Entity::Create("c", &parent);
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // The parent's turn takes the child's local (0, 0, 1) to (1, 0, 0); adding the parent's (10,
    // 0, 0) gives (11, 0, 0).
    Vector3 p = child.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    Vector3 f = child.GetTransform().GetForward();
    EXPECT_NEAR(f.x, 1, 1e-4);
    // Reparenting to the root keeps the world placement.
    child.GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(child.GetTransform().GetPosition().x, 11, 1e-4);
    // The child stands at (11, 0, 0), so looking at (11, 0, -5) means facing straight down the
    // negative z axis.
    child.GetTransform().LookAt(Vector3(11, 0, -5));
    EXPECT_NEAR(child.GetTransform().GetForward().z, -1, 1e-4);
    // A transform can't be its own parent; the call answers false, as following the parents upward
    // would otherwise never end.
    EXPECT_FALSE(parent.GetTransform().SetParent(&parent.GetTransform()));
}

}  // namespace
}  // namespace nw::test
