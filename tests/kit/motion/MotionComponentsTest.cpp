/*
 * Runs the motion components frame by frame in a test engine and compares the transform or rect
 * they drive with values worked out by hand. A typical test creates an entity, sets the
 * component's fields, starts the motion, advances the engine and reads the scale, position or size
 * back. Checks in mid-motion use wide bands, since a frame lands near a given fraction rather than
 * on it, while checks after the end are exact or nearly so. For cyclic motions SampleScaleX
 * records one value per frame and SplitCycles turns the record into runs and pauses. Several tests
 * switch an entity off and on so that it wakes or is enabled with its fields already set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "kit/motion/MotionEquations.h"
#include "kit/motion/RectToRect.h"
#include "kit/motion/ScaleMotion.h"
#include "kit/motion/ScaleMotionControl.h"
#include "kit/motion/ScaleToScaleMotion.h"
#include "kit/motion/ScalerMotion.h"
#include "kit/motion/TransToTransMotion.h"
#include "platform/base/Random.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "tests/kit/motion/MotionFixture.h"

namespace nw::test {
namespace {

// Each call makes its own parameter set with default tuning, so no two motions in a test share
// records.
EasingType Easing(MotionType kind) {
    return EasingType(kind, std::make_shared<EasingEquationsParameters>());
}

class MotionComponentsTest : public MotionFixture {
protected:
    // A host for a bare ScaleMotion: a component whose routines the motion runs on.
    Component& MakeHost(Transform& trans) {
        return *trans.GetEntity().AddComponent<ScalerMotion>();
    }
    // x of the local scale, once per frame for seconds.
    std::vector<float> SampleScaleX(Transform& trans, float seconds) {
        std::vector<float> xs;
        // The engine is taken to run 60 frames per second. Adding 0.5 before the cast rounds to
        // the nearest frame, so 1.3 s gives 78 frames even if the float product falls just below
        // that.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            engine.RunFrames(1);
            // Read after the frame has run, so the first entry is the scale one frame after the
            // call and not the starting scale.
            xs.push_back(trans.GetLocalScale().x);
        }
        return xs;
    }
};

TEST_F(MotionComponentsTest, UninitialisedMotionReportsAndDoesNothing) {
    LogCapture log;
    Transform& trans = MakeTransform("Box");
    ScaleMotion motion(0, 1, Easing(MotionType::Linear), false, Vector3(3));
    EXPECT_FALSE(motion.Play(true));
    EXPECT_FALSE(motion.Stop());
    // The count must be exactly 2, one message from Play and one from Stop.
    EXPECT_EQ(std::count(log.GetLines().begin(), log.GetLines().end(),
                         std::string("Motion was not initialized.")),
              2);
    EXPECT_FALSE(motion.IsPlaying());
    ExpectNear(trans.GetLocalScale(), Vector3(1));
}

TEST_F(MotionComponentsTest, ScaleMotionPlaysImmediatelyOrOverTimeFromTheCallFrame) {
    Transform& trans = MakeTransform("Box");
    trans.SetLocalScale(Vector3(2));
    Component& host = MakeHost(trans);
    // The target is the scale at initialisation, whatever happens to the box later.
    ScaleMotion motion(0, 0.5f, Easing(MotionType::Linear), true, Vector3(9));
    // The flag set to true above makes Initialize replace the target of 9 with the current scale
    // of 2. The scale is changed to 1 only afterwards, so ending at 2 proves when the target was
    // read.
    motion.Initialize(host, trans);
    trans.SetLocalScale(Vector3(1));

    motion.Play(true);
    EXPECT_FALSE(motion.IsPlaying());
    ExpectNear(trans.GetLocalScale(), Vector3(2));

    trans.SetLocalScale(Vector3(1));
    motion.Play(false);
    EXPECT_TRUE(motion.IsPlaying());
    // The first step scrubs 0 in the call frame.
    ExpectNear(trans.GetLocalScale(), Vector3(1));
    // 15 of the 30 frames pass, so the linear move from 1 to 2 stands near 1.5 at the last sample.
    // The 0.4 s that follow bring the total to 0.65 s, well past the 0.5 s duration.
    const std::vector<float> xs = SampleScaleX(trans, 0.25f);
    EXPECT_GT(xs.front(), 1.0f);
    EXPECT_LT(xs.back(), 2.0f);
    EXPECT_TRUE(motion.IsPlaying());
    engine.RunSeconds(0.4f);
    EXPECT_FALSE(motion.IsPlaying());
    EXPECT_EQ(trans.GetLocalScale(), Vector3(2)) << "the end is exact";

    // Stopped mid-way, the box stays where the motion left it.
    motion.TargetScale = Vector3(4);
    motion.Play(false);
    // Half of the 0.5 s move from 2 to 4 leaves the scale near 3, hence the band of 2.5 to 3.5
    // below.
    engine.RunSeconds(0.25f);
    motion.Stop();
    const float stoodAt = trans.GetLocalScale().x;
    engine.RunSeconds(0.5f);
    EXPECT_EQ(trans.GetLocalScale().x, stoodAt);
    EXPECT_GT(stoodAt, 2.5f);
    EXPECT_LT(stoodAt, 3.5f);
}

TEST_F(MotionComponentsTest, ScaleMotionWaitsItsDelayAndReadsItsStartAfterIt) {
    Transform& trans = MakeTransform("Box");
    Component& host = MakeHost(trans);
    ScaleMotion motion(0.5f, 0.5f, Easing(MotionType::Linear), false, Vector3(3));
    motion.Initialize(host, trans);
    motion.Play(false);
    engine.RunSeconds(0.25f);
    trans.SetLocalScale(Vector3(2));  // moved during the delay
    // Now 0.55 s after Play, the move is about 0.05 s old, a tenth of its duration. From a start
    // of 2 towards 3 that gives roughly 2.1; had the start been read at Play, when the scale was
    // 1, it would be about 1.2.
    engine.RunSeconds(0.3f);
    const float early = trans.GetLocalScale().x;
    EXPECT_GE(early, 2.0f);
    EXPECT_LT(early, 2.3f);
    engine.RunSeconds(0.5f);
    EXPECT_EQ(trans.GetLocalScale(), Vector3(3));
}

// Only the one-shot ScaleMotion lets an overshooting easing past its target; the scaler and
// the cyclic motions clamp the eased progress to 0..1.
TEST_F(MotionComponentsTest, OnlyScaleMotionOvershootsWithABackEasing) {
    // One row per component type. The start functions prepare the same move, from scale 1 to 2 in
    // one second, so that the peaks can be compared directly.
    struct Case {
        const char* label;
        bool overshoots;
        void (*start)(Transform&, const EasingType&);
    };
    const Case cases[] = {
        {"ScaleMotion", true,
         [](Transform& t, const EasingType& e) {
             // The entity is switched off first so that the control wakes with both motions
             // already set.
             t.GetEntity().SetActive(false);
             auto* host = t.GetEntity().AddComponent<ScaleMotionControl>();
             host->showMotion = ScaleMotion(0, 1, e, false, Vector3(2));
             // The control wakes hidden and takes the hide target as its scale, so a target of 1
             // makes the show start from 1 like the other cases.
             host->hideMotion.TargetScale = Vector3(1);
             t.GetEntity().SetActive(true);
             host->Show(false);
         }},
        {"ScalerMotion", false,
         [](Transform& t, const EasingType& e) {
             auto* scaler = t.GetEntity().AddComponent<ScalerMotion>();
             scaler->scaleDuration = 1;
             scaler->easingType = e;
             scaler->Scale(Vector3(2));
         }},
        {"ScaleToScaleMotion", false,
         [](Transform& t, const EasingType& e) {
             auto* m = t.GetEntity().AddComponent<ScaleToScaleMotion>();
             m->wrapMode = WrapMode::Once;
             m->cycleDuration = 1;
             m->easingType = e;
             m->scaleA = Vector3(1);
             m->scaleB = Vector3(2);
             m->Play();
         }},
        {"TransToTransMotion", false,
         [](Transform& t, const EasingType& e) {
             Entity& a = Entity::Create("A");
             Entity& b = Entity::Create("B");
             // Point A keeps the default scale of 1, so the motion between the two points scales
             // the entity from 1 to 2.
             b.GetTransform().SetLocalScale(Vector3(2));
             auto* m = t.GetEntity().AddComponent<TransToTransMotion>();
             m->wrapMode = WrapMode::Once;
             m->cycleDuration = 1;
             m->easingType = e;
             m->pointA = &a;
             m->pointB = &b;
             m->Play();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transform& trans = MakeTransform(c.label);
        // With the default back power of 1.5 this easing peaks at 1.08 when t is 0.6. On a move
        // from 1 to 2 that means a scale of about 2.08 if nothing clamps it, which is why the
        // limit below is 2.05.
        c.start(trans, Easing(MotionType::EaseOutBack));
        const std::vector<float> xs = SampleScaleX(trans, 1.3f);
        const float peak = *std::max_element(xs.begin(), xs.end());
        if (c.overshoots) {
            EXPECT_GT(peak, 2.05f);
        } else {
            // The eased progress passes 1 at t = 0.4 and is clamped from there on, so the scale
            // reaches 2 long before the last frame. That is why even a cyclic motion, which stops
            // one frame short, gets above 1.99.
            EXPECT_LE(peak, 2.0f + 1e-5f);
            EXPECT_GT(peak, 1.99f) << "it does reach the end";
        }
    }
}

TEST_F(MotionComponentsTest, ScaleMotionControlKeepsOneMotionRunning) {
    Entity& card = Entity::Create("Card");
    card.GetTransform().SetLocalScale(Vector3(1.5f));
    // Tuned while inactive; it wakes at the first activation, as after loading its fields.
    card.SetActive(false);
    auto* control = card.AddComponent<ScaleMotionControl>();
    // The show target of 0 is a placeholder: the true flag makes the motion take the card's own
    // scale of 1.5 at wake-up. This has to be read before the hidden state sets the scale to 0,
    // otherwise the card could never grow back.
    control->showMotion = ScaleMotion(0, 0.4f, Easing(MotionType::Linear), true, Vector3(0));
    control->hideMotion = ScaleMotion(0, 0.4f, Easing(MotionType::Linear), false, Vector3(0));
    card.SetActive(true);
    EXPECT_FALSE(control->IsVisible());
    ExpectNear(card.GetTransform().GetLocalScale(), Vector3(0));

    card.SetActive(false);
    control->Show(false);
    EXPECT_TRUE(card.IsActiveSelf()) << "showing activates the entity";
    EXPECT_TRUE(control->IsVisible());
    engine.RunSeconds(0.2f);
    EXPECT_TRUE(control->showMotion.IsPlaying());

    control->Hide(false);  // turns round from where the show stood
    EXPECT_FALSE(control->showMotion.IsPlaying());
    // The show was halfway through its 0.4 s, so the scale is near 0.75. Hide must stop it without
    // a jump, or two routines would write the same scale.
    const float stoodAt = card.GetTransform().GetLocalScale().x;
    EXPECT_GT(stoodAt, 0.5f);
    EXPECT_LT(stoodAt, 1.0f);
    // Longer than the 0.4 s of the hide, so the motion has ended when the scale is checked.
    engine.RunSeconds(0.6f);
    ExpectNear(card.GetTransform().GetLocalScale(), Vector3(0));
    EXPECT_TRUE(card.IsActiveSelf()) << "hiding leaves the entity active";

    // The control is hidden here, so switching means showing, and true applies the result at once
    // without any frame being run.
    control->SwitchVisibility(true);
    ExpectNear(card.GetTransform().GetLocalScale(), Vector3(1.5f));
    EXPECT_TRUE(control->IsVisible());
}

TEST_F(MotionComponentsTest, ScalerMotionScalesToZeroKeepingFrozenAxesAndBack) {
    Entity& box = Entity::Create("Box");
    box.GetTransform().SetLocalScale({1, 3, 1});
    auto* scaler = box.AddComponent<ScalerMotion>();
    scaler->freezeY = true;
    scaler->easingType = Easing(MotionType::Linear);
    engine.RunFrames(1);  // records the normal scale before its first frame
    // Set after the normal scale of (1, 3, 1) was recorded, so the checks can tell a recorded axis
    // from a current one.
    box.GetTransform().SetLocalScale({5, 5, 5});
    scaler->ScaleToZero();
    engine.RunSeconds(0.4f);
    // The frozen y comes from the recorded normal scale, 3, and not from the 5 it had when the
    // call was made.
    EXPECT_EQ(box.GetTransform().GetLocalScale(), Vector3(0, 3, 0));
    scaler->ScaleToNormal();
    engine.RunSeconds(0.1f);
    scaler->Scale({2, 2, 2});  // stops the way back where it stands
    engine.RunSeconds(0.4f);
    // An explicit Scale sets y to 2 as well, so freezeY does not hold here. The result also shows
    // that the interrupted way back no longer writes the scale.
    EXPECT_EQ(box.GetTransform().GetLocalScale(), Vector3(2, 2, 2));
}

// Scale x per frame of a cyclic motion from 1 to 2, split into its cycles: a cycle is a run
// of frames that change the scale, a pause a run that holds it.
struct Cycles {
    std::vector<std::vector<float>> runs;
    std::vector<int> pauses;  // frames held before each run
};

// Starting from 1, the samples 1, 1, 1.2, 1.4, 1.4, 1.6 give the runs {1.2, 1.4} and {1.6} with
// pauses of 2 and 1 frames. A pause is stored only when the next run begins, so both lists have
// the same length and a hold at the very end is dropped.
Cycles SplitCycles(const std::vector<float>& xs, float start) {
    Cycles out;
    float last = start;
    int held = 0;
    bool inRun = false;
    for (float x : xs) {
        // Exact comparison works because a paused motion leaves the scale untouched, so the
        // sampled float stays identical from frame to frame.
        if (x == last) {
            ++held;
            inRun = false;
            continue;
        }
        if (!inRun) {
            out.pauses.push_back(held);
            out.runs.emplace_back();
            inRun = true;
        }
        held = 0;
        out.runs.back().push_back(x);
        last = x;
    }
    return out;
}

TEST_F(MotionComponentsTest, PingPongAlternatesWithAFreshPauseAndLoopStartsOver) {
    struct Case {
        const char* label;
        WrapMode mode;
        bool alternates;
    };
    for (const Case c :
         {Case{"ping-pong", WrapMode::PingPong, true}, Case{"loop", WrapMode::Loop, false}}) {
        SCOPED_TRACE(c.label);
        // A fixed seed makes the drawn pauses the same on every run, and both modes start from the
        // same sequence.
        Random::SetSeed(7);
        Entity& pulse = Entity::Create(c.label);
        auto* m = pulse.AddComponent<ScaleToScaleMotion>();
        m->playWhenEnabled = false;
        m->wrapMode = c.mode;
        m->easingType = Easing(MotionType::Linear);
        m->cycleDuration = 0.5f;
        m->scaleA = Vector3(1);
        m->scaleB = Vector3(2);
        // Equal bounds turn the random range into a fixed delay, so the first pause can be checked
        // against 0.2 s.
        m->firstCycleDelay = FloatRange(0.2f, 0.2f);
        m->newCyclesDelay = FloatRange(0.1f, 0.6f);
        m->Play();
        // Even with the longest pauses, five cycles take about 0.2 + 5 * 0.5 + 4 * 0.6 = 5.1 s, so
        // 6 s of samples always hold the five runs required below.
        const Cycles cycles = SplitCycles(SampleScaleX(pulse.GetTransform(), 6), 1.0f);
        ASSERT_GE(cycles.runs.size(), 5u);

        // The tolerance of 0.034 s is about two frames at 60 frames per second.
        EXPECT_NEAR(cycles.pauses[0] / 60.0f, 0.2f, 0.034f);
        // The last run is left out because the sampling may have cut it off before its end.
        for (std::size_t i = 0; i + 1 < cycles.runs.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<float>& run = cycles.runs[i];
            // Ping-pong goes up in the even cycles and down in the odd ones, while a loop goes up
            // every time.
            const bool grows = !c.alternates || i % 2 == 0;
            EXPECT_EQ(run.front() < run.back(), grows);
            // No final step at 1: a cycle stops one frame short of its end state.
            EXPECT_NEAR(run.back(), grows ? 2.0f : 1.0f, 0.04f);
            // One frame is 1/30 of the half-second cycle and moves the scale by about 0.033. A
            // last step one frame short is therefore within the 0.04 allowed above without being
            // equal to the end.
            EXPECT_NE(run.back(), grows ? 2.0f : 1.0f);
        }
        // The check skips the first run: its step at scaleA equals the starting scale, so
        // SplitCycles counts that frame as held.
        if (!c.alternates) {
            // Each loop cycle begins again at scaleA (its first step scrubs 0).
            for (std::size_t i = 1; i < cycles.runs.size(); ++i) {
                EXPECT_EQ(cycles.runs[i].front(), 1.0f) << i;
            }
        }
        // The pauses between cycles are drawn anew, within the range.
        std::vector<int> between(cycles.pauses.begin() + 1, cycles.pauses.end());
        // The first pause was left out of this list because it comes from firstCycleDelay and not
        // from newCyclesDelay.
        for (int p : between) {
            EXPECT_GE(p / 60.0f, 0.1f - 0.034f);
            EXPECT_LE(p / 60.0f, 0.6f + 0.034f);
        }
        // A spread of more than 3 frames rules out one delay drawn once and reused, which would
        // differ by rounding at most.
        EXPECT_GT(*std::max_element(between.begin(), between.end()) -
                      *std::min_element(between.begin(), between.end()),
                  3);

        m->Stop();
        const float stoodAt = pulse.GetTransform().GetLocalScale().x;
        // Waiting 1.5 s exceeds the longest pause of 0.6 s, so a cycle still pending after Stop
        // would have moved the scale.
        engine.RunSeconds(1.5f);
        EXPECT_EQ(pulse.GetTransform().GetLocalScale().x, stoodAt);
        m->GoToNormalState();
        ExpectNear(pulse.GetTransform().GetLocalScale(), Vector3(1));
    }
}

TEST_F(MotionComponentsTest, OneCycleModesEndAndInactiveEntitiesDoNotPlay) {
    Entity& holder = Entity::Create("Holder");
    Entity& pulse = Entity::Create("Pulse", &holder);
    auto* m = pulse.AddComponent<ScaleToScaleMotion>();
    m->wrapMode = WrapMode::ClampForever;
    m->scaleB = Vector3(2);
    m->Play();
    EXPECT_EQ(SplitCycles(SampleScaleX(pulse.GetTransform(), 2), 1.0f).runs.size(), 1u);

    // Puts the scale back to 1, the start value that the second SplitCycles call relies on.
    m->GoToNormalState();
    // Without this, switching the holder on again could start the motion by itself and hide what
    // the earlier Play did.
    m->SetPlayWhenEnabled(false);
    // Only the parent is switched off; the pulse is inactive through it. Play must notice that,
    // and the request must not be remembered for when the parent comes back.
    holder.SetActive(false);
    LogCapture log;
    m->Play();
    holder.SetActive(true);
    EXPECT_TRUE(SplitCycles(SampleScaleX(pulse.GetTransform(), 1), 1.0f).runs.empty());
    EXPECT_TRUE(log.GetLines().empty()) << "not even an attempt to start a routine";
}

TEST_F(MotionComponentsTest, TransToTransStartsAtAAndFollowsAMovingB) {
    Entity& a = Entity::Create("A");
    Entity& b = Entity::Create("B");
    a.GetTransform().SetPosition({0, 0, 0});
    b.GetTransform().SetPosition({10, 0, 0});
    b.GetTransform().SetRotation(EulerDegrees({0, 90, 0}));
    Entity& crate = Entity::Create("Crate");
    crate.GetTransform().SetPosition({-5, 7, 0});
    auto* m = crate.AddComponent<TransToTransMotion>();
    m->playWhenEnabled = false;
    m->controlScale = false;
    m->wrapMode = WrapMode::PingPong;
    m->easingType = Easing(MotionType::Linear);
    m->cycleDuration = 1;
    m->firstCycleDelay = FloatRange(0, 0);
    m->newCyclesDelay = FloatRange(0.5f, 0.5f);
    m->pointA = &a;
    m->pointB = &b;
    crate.SetActive(false);
    // The off and on pair raises the enable step again now that both points are assigned. The
    // crate was at (-5, 7, 0), so arriving at the origin comes from that step alone, as
    // playWhenEnabled is false.
    crate.SetActive(true);  // enabling puts it on A
    ExpectNear(crate.GetTransform().GetPosition(), {0, 0, 0});

    m->Play();
    engine.RunSeconds(0.5f);
    const Vector3 mid = crate.GetTransform().GetPosition();
    // Half of the one-second cycle gives x = 5 and a turn of 45 degrees; the tolerances allow for
    // a few frames either way.
    EXPECT_NEAR(mid.x, 5, 0.3f);
    EXPECT_NEAR(AngleBetween(crate.GetTransform().GetRotation(), EulerDegrees({0, 45, 0})), 0, 3);
    b.GetTransform().SetPosition({10, 0, 10});  // B moves mid-cycle
    // At 0.98 s the crate is almost at B's new place. If B had been read once at the start of the
    // cycle, z would have stayed at 0.
    engine.RunSeconds(0.48f);
    ExpectNear(crate.GetTransform().GetPosition(), {10, 0, 10}, 0.4f);
    EXPECT_GT(crate.GetTransform().GetPosition().z, 9.0f);
    // The way back starts from the moved B.
    engine.RunSeconds(0.6f);
    // 1.58 s have passed: one second out, a pause of 0.5 s and about 0.08 s of the way back. That
    // leaves z near 9.2 when the return starts from z = 10.
    EXPECT_GT(crate.GetTransform().GetPosition().z, 8.0f);
    ExpectNear(crate.GetTransform().GetLocalScale(), Vector3(1));  // scale not controlled
}

TEST_F(MotionComponentsTest, RectToRectRetargetingStopsTheOldMoveWhereItStands) {
    Canvas& canvas = MakeCanvas();
    UIRect& left = MakeRect("Left", canvas.GetEntity(), {100, 100}, {-400, 0});
    UIRect& right = MakeRect("Right", canvas.GetEntity(), {300, 200}, {400, 0});
    auto* mover = Entity::Create("Mover", &canvas.GetEntity()).AddComponent<UIRect>();
    mover->SetAnchors(Vector2(0), Vector2(1));  // stretched: RectToRect gathers the anchors
    mover->SetSizeDelta({-800, -1600});
    auto* r2r = mover->GetEntity().AddComponent<RectToRect>();
    // Awake pulls both stretched anchors to the centre. The moves below compare anchored positions
    // and sizes, which depend on where the anchors are.
    r2r->Awake();
    EXPECT_EQ(mover->anchorMin, Vector2(0.5f));
    EXPECT_EQ(mover->anchorMax, Vector2(0.5f));
    r2r->rectsPlaces = {&left, &right};
    r2r->easingType = Easing(MotionType::Linear);

    r2r->GoToRect(0);
    engine.RunSeconds(0.5f);
    // Kept because the next GoToRect gives the mover another tween, and the old one must be asked
    // afterwards whether it still plays.
    auto first = r2r->myTween;
    r2r->GoToRect(1, 0.5f);
    // Read before any further frame runs, so it shows where the interrupted move left the rect: on
    // its way to -400 but not there.
    const Vector2 stoodAt = mover->GetAnchoredPosition();
    EXPECT_FALSE(ZTweener::tweenPlayer->IsPlaying(*first));
    EXPECT_LT(stoodAt.x, -100.0f);
    EXPECT_GT(stoodAt.x, -350.0f);
    engine.RunFrames(2);
    EXPECT_GT(mover->GetAnchoredPosition().x, stoodAt.x) << "moves on from where it stood";
    engine.RunSeconds(0.6f);
    EXPECT_NEAR(mover->GetAnchoredPosition().x, 400, 1e-2f);
    EXPECT_NEAR(mover->GetSize().x, 300, 1e-2f);
    EXPECT_TRUE(r2r->atA) << "flipped once per move";

    LogCapture log;
    // Two places are set, so index 2 is one past the last. It must end in a log line naming the
    // index.
    r2r->GoToRect(2);
    EXPECT_TRUE(log.Contains("no place 2"));
}

TEST_F(MotionComponentsTest, LevelDataBuildsTheMotionsWithNamedWrapModes) {
    engine.LoadScene(R"({"entities": [
      {"name": "A", "position": [0, 0, 0]},
      {"name": "B", "position": [4, 0, 0]},
      {"name": "Crate", "components": [
        {"type": "TransToTransMotion", "wrapMode": "Loop", "cycleDuration": 2,
         "pointA": {"ref": "A"}, "pointB": {"ref": "B"}, "controlRotation": false,
         "easingType": {"Easing": "Linear"},
         "firstCycleDelay": {"Min": 0.5, "Max": 1}, "newCyclesDelay": {"Min": 0, "Max": 0}}]},
      {"name": "Card", "scale": [2, 2, 2], "components": [
        {"type": "ScaleMotionControl", "startVisible": false,
         "showMotion": {"Duration": 0.3, "MotionType": {"Easing": "EaseOutBack"},
                        "MotionTargetIsObjectInitialValue": true},
         "hideMotion": {"Delay": 0.1, "Duration": 0.2, "TargetScale": [0, 0, 0]}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "P0", "components": [{"type": "UIRect", "anchoredPosition": [-300, 0]}]},
        {"name": "P1", "components": [
          {"type": "UIRect", "anchoredPosition": [300, 200], "sizeDelta": [50, 40]}]},
        {"name": "Mover", "components": [{"type": "UIRect"},
          {"type": "RectToRect", "rectsPlaces": [{"ref": "Canvas/P0"}, {"ref": "Canvas/P1"}],
           "easingType": {"Easing": "Linear"}}]},
        {"name": "Go", "components": [{"type": "UIRect"}, {"type": "Button", "OnClick": [
          {"target": "Canvas/Mover", "component": "RectToRect", "call": "GoToRect", "args": [1, 0.2]},
          {"target": "Card", "component": "ScaleMotionControl", "call": "Show", "arg": false}]}]}]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* crate = scene.Find("Crate")->GetComponent<TransToTransMotion>();
    EXPECT_EQ(crate->wrapMode, WrapMode::Loop);
    EXPECT_EQ(crate->cycleDuration, 2.0f);
    EXPECT_FALSE(crate->controlRotation);
    // The reference in the data is given by name and must resolve to the entity itself.
    EXPECT_EQ(crate->pointB->GetName(), "B");
    auto* card = scene.Find("Card")->GetComponent<ScaleMotionControl>();
    EXPECT_EQ(card->showMotion.TargetScale, Vector3(2)) << "taken from the card at wake-up";
    EXPECT_EQ(card->hideMotion.Delay, 0.1f);
    ExpectNear(card->GetTransform().GetLocalScale(), Vector3(0));

    // A button wired in data moves the rect with a custom duration and pops the card in.
    scene.Find("Canvas/Go")->GetComponent<Button>()->Click();
    // 0.35 s outlasts both effects of the click: the rect move, whose second argument sets 0.2 s,
    // and the 0.3 s show of the card.
    engine.RunSeconds(0.35f);
    UIRect* mover = scene.Find("Canvas/Mover")->GetComponent<UIRect>();
    EXPECT_NEAR(mover->GetAnchoredPosition().x, 300, 1e-2f);
    EXPECT_NEAR(mover->GetAnchoredPosition().y, 200, 1e-2f);
    EXPECT_NEAR(mover->GetSize().x, 50, 1e-2f);
    // Exact equality holds although EaseOutBack runs past the target on the way, because the
    // one-shot motion ends on the target itself.
    EXPECT_EQ(card->GetTransform().GetLocalScale(), Vector3(2));
}

}  // namespace
}  // namespace nw::test
