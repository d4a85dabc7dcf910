/*
 * Checks the animation state machine and the component that moves a part along with it. Most tests
 * fill a controller in code, set parameters on the animator and call Step by hand, so each
 * transition and time value can be followed exactly. Others load controllers and scenes from JSON
 * and let the engine run the frames. State entries are recorded through a listener, and warnings
 * through a captured log.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMotion.h"
#include "platform/core/Entity.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// The threshold matters for number comparisons only, so trigger and bool conditions leave it out.
AnimatorCondition If(const std::string& p, AnimatorConditionMode mode, float threshold = 0) {
    return AnimatorCondition{p, mode, threshold};
}

// The length is in seconds of Step time. A speed parameter, if named, multiplies the pace of the
// state: at 2 a state of length 0.5 takes 0.25 seconds.
AnimatorState State(const std::string& name, float length, bool loop,
                    const std::string& speedParameter = "", const std::string& pose = "") {
    return AnimatorState{name, length, loop, 1, speedParameter, pose};
}

// A guard-like controller: triggers from any state, a speed threshold between Idle and
// Walk, a one-shot Shoot that returns by exit time, and a trigger usable from Walk only.
void FillGuardController(AnimatorController& c) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    c.parameters = {{"Run", T::Trigger},         {"Idle", T::Trigger}, {"Shoot", T::Trigger},
                    {"MovementSpeed", T::Float}, {"Armed", T::Bool},   {"Level", T::Int}};
    // The order counts: without a default state the first entry is the start, and a state added by
    // a test becomes number 4 in error messages.
    c.states = {State("Run", 0.5f, true, "MovementSpeed", "run"),
                State("Idle", 1, true, "", "idle"), State("Walk", 1, true),
                State("Shoot", 0.5f, false)};
    c.defaultState = "Idle";
    // Tests refer to these by position: entry 1 is changed in place, and the first one added later
    // is expected as number 6. All conditions of an entry must hold, so Shoot needs both its
    // trigger and Armed. The last entry has no condition and leaves Shoot once its normalized time
    // reaches 1. The 0.1 on the first entry is the time for which the change to Run counts as in
    // transition.
    c.transitions = {
        {"Any", "Run", {If("Run", M::Trigger)}, 0.1f},
        {"Any", "Idle", {If("Idle", M::Trigger)}},
        {"Idle", "Walk", {If("MovementSpeed", M::Greater, 0.1f)}},
        {"Walk", "Idle", {If("MovementSpeed", M::Less, 0.1f)}},
        {"Walk", "Shoot", {If("Shoot", M::Trigger), If("Armed", M::If)}},
        {"Shoot", "Idle", {}, 0, true, 1.0f},
    };
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimationTypes();
        FillGuardController(controller);
        Entity& e = Entity::Create("Guard");
        animator = e.AddComponent<Animator>();
        // Added before the controller is set, because setting it enters the default state at once
        // and that first "Idle" is expected in the list.
        animator->OnStateEntered.AddListener([this](std::string s) { entered.push_back(s); });
        animator->SetController(&controller);
    }
    // Declared first, so it is built before the engine and destroyed after it.
    LogCapture log;
    TestEngine engine;
    AnimatorController controller;
    Animator* animator = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateOrElseTheFirst) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetCurrentPose(), "idle");
    EXPECT_EQ(entered, std::vector<std::string>{"Idle"});

    AnimatorController noDefault;
    FillGuardController(noDefault);
    // With no default named, the start falls to states[0], which is Run.
    noDefault.defaultState.clear();
    animator->SetController(&noDefault);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_FALSE(animator->IsTriggerSet("Run"));  // fresh parameters on a new controller
}

TEST_F(AnimatorTest, ATriggerIsConsumedByExactlyOneTransition) {
    animator->SetTrigger("Run");
    EXPECT_TRUE(animator->IsTriggerSet("Run"));
    // A step of 0.01 is shorter than the 0.1 the transition takes. The state already counts as
    // Run, with Idle still reported as the previous one.
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_FALSE(animator->IsTriggerSet("Run"));
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetPreviousStateName(), "Idle");

    // Play goes to a state directly, with no transition or condition, and still reports the entry
    // to the listener.
    animator->Play("Idle");
    animator->Step(0.01f);
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("Idle"));  // the consumed trigger does not fire again
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Run", "Idle"}));
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionCanTakeIt) {
    animator->SetBool("Armed", true);
    // An unused trigger is kept across steps, even while the animator passes through another
    // state.
    animator->SetTrigger("Shoot");  // only Walk leads to Shoot
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsTriggerSet("Shoot"));
    // Opens the way from Idle to Walk. Although Shoot could follow immediately, it has to wait for
    // the next step.
    animator->SetFloat("MovementSpeed", 1);
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("Walk"));  // one transition per step
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("Shoot"));
    EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
}

TEST_F(AnimatorTest, FloatConditionsCompareStrictly) {
    struct Case {
        float speed;
        const char* state;
    } cases[] = {{0.05f, "Idle"}, {0.1f, "Idle"}, {0.11f, "Walk"}, {3.0f, "Walk"}};
    // 0.1 equals the threshold and does not leave Idle, since Greater excludes it. Play puts each
    // case back to the same start.
    for (const Case& c : cases) {
        animator->Play("Idle");
        animator->SetFloat("MovementSpeed", c.speed);
        animator->Step(0.01f);
        EXPECT_TRUE(animator->IsInState(c.state)) << "speed " << c.speed;
    }
    // The loop ends in Walk; 0 is below 0.1, so the Less condition leads back.
    animator->SetFloat("MovementSpeed", 0);
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateReentersTheCurrentStateOnlyWhenAllowed) {
    // The matching entry runs from any state to Idle, and Idle is already active. Without
    // canTransitionToSelf it is skipped, so the clock runs on: 0.25 of a length of 1.
    animator->SetTrigger("Idle");
    animator->Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->GetNormalizedTime(), 0.25f);  // not restarted
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));            // and not consumed
    EXPECT_EQ(entered.size(), 1u);

    // Entry 1 is the one from any state to Idle.
    controller.transitions[1].canTransitionToSelf = true;
    controller.Invalidate();  // the animator starts over from the default state
    animator->SetTrigger("Idle");
    animator->Step(0.25f);
    // The step that takes a transition leaves the new state at time 0; its 0.25 is not credited to
    // it.
    EXPECT_FLOAT_EQ(animator->GetNormalizedTime(), 0.0f);
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));
    // One entry each for the first start, the restart after Invalidate and the transition to
    // itself.
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Idle", "Idle"}));
}

TEST_F(AnimatorTest, NormalizedTimeFollowsLengthSpeedAndLooping) {
    animator->SetFloat("MovementSpeed", 2);
    animator->SetTrigger("Run");
    // This step only enters Run and leaves it at time 0. Otherwise its 0.01 would add 0.04 and the
    // next check would fail.
    animator->Step(0.01f);
    animator->Step(0.25f);  // length 0.5 at speed parameter 2: one full pass
    EXPECT_NEAR(animator->GetNormalizedTime(), 1.0f, 1e-5f);
    // 0.125 * 2 / 0.5 adds another 0.5. The normalized time of a looping state is not wrapped back
    // to 0..1.
    animator->Step(0.125f);
    EXPECT_NEAR(animator->GetNormalizedTime(), 1.5f, 1e-5f);  // looping runs on

    animator->Play("Shoot");  // not looping, returns to Idle by exit time 1
    animator->Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Shoot"));
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 1e-5f);
    // 0.55 seconds in a state of length 0.5 make 1.1, past the exit time of 1.
    animator->Step(0.3f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOncePerName) {
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump");
    // Reading an unknown parameter gives 0 as well as a warning.
    EXPECT_EQ(animator->GetFloat("Nope"), 0.0f);
    animator->SetFloat("Run", 1);    // a trigger, not a float
    animator->SetBool("Run", true);  // bools may address triggers
    int jump = 0, nope = 0, typed = 0;
    for (const std::string& l : log.GetLines()) {
        // Adds 1 for each line that contains the text, so a repeated warning would show as 2.
        jump += l.find("parameter \"Jump\" does not exist") != std::string::npos;
        nope += l.find("parameter \"Nope\" does not exist") != std::string::npos;
        typed += l.find("\"Run\" is a Trigger, not a Float") != std::string::npos;
    }
    EXPECT_EQ(jump, 1);
    EXPECT_EQ(nope, 1);
    EXPECT_EQ(typed, 1);
    // Three lines in total also prove that SetBool on a trigger gave no warning.
    EXPECT_EQ(log.GetLines().size(), 3u);
    EXPECT_TRUE(animator->IsTriggerSet("Run"));
    EXPECT_TRUE(log.Contains("Animator on \"Guard\""));

    // An animator without a controller accepts calls and steps. It warns and has an empty state
    // name.
    Animator* bare = Entity::Create("Bare").AddComponent<Animator>();
    bare->SetTrigger("Open");
    bare->Step(0.1f);
    EXPECT_TRUE(log.Contains("Animator on \"Bare\" has no controller"));
    EXPECT_EQ(bare->GetCurrentStateName(), "");
}

TEST_F(AnimatorTest, BrokenControllerDataIsReportedAndTheRestStillWorks) {
    using M = AnimatorConditionMode;
    AnimatorController c;
    FillGuardController(c);
    c.SetPath("animation/Broken");
    // The guard controller has states 0 to 3 and transitions 0 to 5, so the additions are state 4
    // and transitions 6 to 8.
    c.states.push_back(State("Zero", 0, false));
    c.transitions.push_back({"Nowhere", "Run", {}});
    c.transitions.push_back({"Any", "Walk", {If("Speed", M::Greater, 1)}});
    c.transitions.push_back({"Any", "Walk", {If("MovementSpeed", M::Trigger)}});
    // Prepare does not stop at the first fault: it returns false after collecting all four, the
    // state first and then the transitions in order.
    EXPECT_FALSE(c.Prepare());
    const std::vector<std::string>& errors = c.GetErrors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("animation/Broken: state 4 (\"Zero\"): length must be above 0"),
              std::string::npos);
    EXPECT_NE(errors[1].find("transition 6 (Nowhere -> Run): unknown state \"Nowhere\""),
              std::string::npos);
    EXPECT_NE(errors[2].find("unknown parameter \"Speed\""), std::string::npos);
    EXPECT_NE(errors[3].find("mode Trigger does not fit Float parameter \"MovementSpeed\""),
              std::string::npos);
    EXPECT_TRUE(log.Contains("transition 6 (Nowhere -> Run)"));

    animator->SetController(&c);
    // The sound transition from any state to Run must keep working beside the broken ones.
    animator->SetTrigger("Run");
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("Run"));
}

TEST_F(AnimatorTest, ControllerAssetsAndOperationsComeFromLevelData) {
    // Written before the scene is loaded, since the scene refers to it as "animation/Door",
    // without the folder "resources/" or the ending. No default state is given, so the door starts
    // in Closed, the first one.
    engine.GetAssets().Write("resources/animation/Door.json", R"({
        "type": "AnimatorController",
        "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}],
        "states": [{"name": "Closed", "pose": "closed"}, {"name": "Opened", "length": 0.5,
                    "pose": "open"}],
        "transitions": [
            {"from": "Closed", "to": "Opened",
             "conditions": [{"parameter": "Open", "mode": "Trigger"}]},
            {"from": "Opened", "to": "Closed",
             "conditions": [{"parameter": "Close", "mode": "If"}], "duration": 0.2}
        ]})");
    engine.LoadScene(R"({"entities": [{"name": "Door", "components": [
        {"type": "Animator", "controller": {"asset": "animation/Door"}}]}]})");
    auto* door = engine.Get().GetActiveScene().FindRoot("Door")->GetComponent<Animator>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetCurrentPose(), "closed");

    // Sets the trigger through the type registry, by the operation's name and with a generic
    // Value, instead of calling the method directly.
    const TypeInfo* type = TypeRegistry::Get().Find("Animator");
    type->FindOp("SetTrigger")->call(*door, Value("Open"));
    // From here the engine's frames advance the animator; the test does not call Step.
    engine.RunFrames(1);
    EXPECT_TRUE(door->IsInState("Opened"));
    EXPECT_EQ(door->GetCurrentPose(), "open");
    // Its condition uses mode If on a trigger, which is allowed and fires like mode Trigger.
    door->SetTrigger("Close");
    engine.RunFrames(1);
    EXPECT_TRUE(door->IsInState("Closed"));
    EXPECT_TRUE(door->IsInTransition());
    EXPECT_EQ(door->GetPreviousStateName(), "Opened");
    // Longer than the 0.2 seconds of the transition, after which the weight rests at 1.
    engine.RunSeconds(0.25f);
    EXPECT_FALSE(door->IsInTransition());
    EXPECT_EQ(door->GetTransitionWeight(), 1.0f);
}

TEST_F(AnimatorTest, AMistypedConditionModeFailsTheAssetLoad) {
    engine.GetAssets().Write("resources/animation/Bad.json", R"({
        "type": "AnimatorController",
        "parameters": [{"name": "Speed", "type": "Float"}],
        "states": [{"name": "A"}],
        "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "Bigger"}]}]})");
    // Unlike an unknown parameter name, which is reported while the rest goes on working, a mode
    // that cannot be read stops the whole asset from loading. The error must name both the file
    // and the wrong word.
    EXPECT_EQ(engine.Get().GetResources().Load("animation/Bad"), nullptr);
    const std::string& error = engine.Get().GetResources().GetLastError();
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Bigger\" is not one of"), std::string::npos) << error;
}

}  // namespace
}  // namespace nw::test

namespace nw::test {
namespace {

// A door leaf that slides 2 units along x when its animator opens and back when it closes.
TEST(StateMotion, MovesThePartToEachStatesPoseOverTheStateLength) {
    // This test does not use the fixture, so it registers the types itself; the scene and the
    // asset below name them as text.
    RegisterAnimationTypes();
    TestEngine engine;
    engine.GetAssets().Write("resources/animation/Door.json", R"({"type": "AnimatorController",
      "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}],
      "states": [{"name": "Closed", "length": 0.5}, {"name": "Open", "length": 0.5}],
      "transitions": [
        {"from": "Any", "to": "Open", "conditions": [{"parameter": "Open", "mode": "Trigger"}]},
        {"from": "Any", "to": "Closed", "conditions": [{"parameter": "Close", "mode": "Trigger"}]}],
      "defaultState": "Closed"})");
    // The leaf is placed at (5, 5, 5), away from both poses, so reaching (0, 1, 0) can only come
    // from StateMotion. Each pose is tied to a controller state by its name.
    engine.LoadScene(R"({"entities": [{"name": "Door", "components": [
      {"type": "Animator", "controller": {"asset": "animation/Door"}},
      {"type": "StateMotion", "part": {"ref": "Door/Leaf"}, "poses": [
        {"state": "Closed", "position": [0, 1, 0]},
        {"state": "Open", "position": [2, 1, 0], "rotation": [0, 90, 0]}]}],
      "children": [{"name": "Leaf", "position": [5, 5, 5]}]}]})");
    // One frame is enough for the starting pose to be applied.
    engine.RunFrames(1);
    Entity* door = SceneManager::GetActiveScene().Find("Door");
    ASSERT_NE(door, nullptr);
    Transform& leaf = *door->GetTransform().Find("Leaf");
    // The first state's pose is taken at once, without travelling.
    EXPECT_NEAR(glm::distance(leaf.GetLocalPosition(), Vector3(0, 1, 0)), 0, 1e-5f);

    door->GetComponent<Animator>()->SetTrigger("Open");
    engine.RunSeconds(0.25f);
    float halfway = leaf.GetLocalPosition().x;
    // Half of the state's 0.5 seconds should bring the leaf near x = 1. The wide limits leave room
    // for frame steps and only show that it travels instead of jumping.
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 1.5f);
    // 0.65 seconds in all, more than the state length, so the leaf has arrived and stays at the
    // pose.
    engine.RunSeconds(0.4f);
    EXPECT_NEAR(glm::distance(leaf.GetLocalPosition(), Vector3(2, 1, 0)), 0, 1e-4f);
    // The pose gives its rotation in degrees, so 90 about y must come back as 90.
    EXPECT_NEAR(ToEulerDegrees(leaf.GetLocalRotation()).y, 90, 0.1f);

    // Closing part way through travels back from wherever the leaf stands.
    door->GetComponent<Animator>()->SetTrigger("Close");
    // More than the 0.5 seconds of Closed, so the way back from x = 2 is complete.
    engine.RunSeconds(0.7f);
    EXPECT_NEAR(glm::distance(leaf.GetLocalPosition(), Vector3(0, 1, 0)), 0, 1e-4f);
}

}  // namespace
}  // namespace nw::test
