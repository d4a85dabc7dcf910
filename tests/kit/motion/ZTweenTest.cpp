/*
 * Plays tweens on the fixture's 60-frame clock and checks where they start, what each step reports
 * and how they end. A test gets a tween from a factory, which also starts it, then sets delay,
 * easing and listeners on the handle before running the engine; that works because no step happens
 * before the end of the next frame. Tweens live in the static ZTweener::tweenPlayer, which the
 * fixture resets around each test, so its list of running tweens can be checked for leftovers.
 */
#include "kit/motion/ZTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/motion/MotionEquations.h"
#include "kit/motion/ZTweenerExtentions.h"
#include "tests/kit/motion/MotionFixture.h"

namespace nw::test {
namespace {

// What a float tween reported: each update's value with its frame and time, and the order
// of the completion and termination events among the updates.
struct Recording {
    std::vector<float> values;
    std::vector<std::uint64_t> frames;
    std::vector<float> times;
    std::vector<std::string> order;

    void Attach(const std::shared_ptr<ZTweenFloat>& tween) {
        // The listeners are stored in the tween, so capturing the shared_ptr would make the tween
        // own itself and never be freed. The captured this also means that a Recording has to live
        // as long as the tween still reports.
        ZTweenFloat* raw = tween.get();
        raw->SetOnUpdated([this, raw] {
               values.push_back(raw->CurValue);
               frames.push_back(Time::GetFrameCount());
               times.push_back(Time::GetTime());
               order.push_back("updated");
           })
            .SetOnCompleted([this] { order.push_back("completed"); })
            .SetOnTerminated([this] { order.push_back("terminated"); });
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(order.begin(), order.end(), event));
    }
};

class ZTweenTest : public MotionFixture {};

TEST_F(ZTweenTest, TimelineOfDelayAndDuration) {
    struct Case {
        const char* label;
        float duration;
        float delay;
        int updates;             // steps until completion, the last one included
        float firstUpdateAfter;  // game seconds from the call to the first step
    };
    // 60 frames a second: a 1-second run steps at 0, 1/60, ... 59/60 and then exactly 1.
    const Case cases[] = {
        {"duration 0 scrubs 1 once at the end of the frame", 0, 0, 1, 0},
        {"a delay at the threshold is none", 1, 0.01f, 61, 0},
        {"a delay above it waits after the first end of frame", 1, 0.5f, 61, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Recording rec;
        const std::uint64_t callFrame = Time::GetFrameCount();
        const float callTime = Time::GetTime();
        auto tween = ZTweener::FloatChange(0, 10, c.duration);
        tween->SetDelay(c.delay);
        rec.Attach(tween);
        EXPECT_TRUE(rec.values.empty()) << "nothing runs before the end of the frame";
        // The extra 0.2 s is about 12 frames of slack, enough for a surplus step or a second
        // completion to show up in the counts below.
        engine.RunSeconds(c.duration + c.delay + 0.2f);

        // This must be an ASSERT, because front() and back() below are undefined on an empty
        // vector.
        ASSERT_EQ(static_cast<int>(rec.values.size()), c.updates);
        // The call is made between two frames, so the first end of frame the tween can meet is
        // that of callFrame + 1.
        if (c.delay == 0) {
            EXPECT_EQ(rec.frames.front(), callFrame + 1);
        }
        // The added 1/60 is the frame that has to end before anything runs: a delay of 0.5 gives
        // about 0.517. The tolerance is slightly more than one frame, since a delay can only end
        // on a frame boundary.
        EXPECT_NEAR(rec.times.front() - callTime, c.firstUpdateAfter + 1 / 60.0f, 0.02f);
        EXPECT_EQ(rec.values.back(), 10.0f) << "the last step is exact";
        EXPECT_EQ(rec.order.back(), "completed");
        EXPECT_EQ(rec.Count("completed"), 1);
        EXPECT_FALSE(ZTweener::tweenPlayer->IsPlaying(*tween));
    }
}

TEST_F(ZTweenTest, EasingChainedAfterTheFactoryShapesEveryStepAndTheEndIsExact) {
    Recording rec;
    auto tween = ZTweener::FloatChange(0, 10, 1);
    auto params = std::make_shared<EasingEquationsParameters>();
    tween->SetEasingType(EasingType(MotionType::EaseOutBack, params));
    rec.Attach(tween);
    engine.RunSeconds(1.2f);

    ASSERT_EQ(rec.values.size(), 61u);
    EXPECT_EQ(rec.values.front(), 0.0f);
    const float start = rec.times.front();
    // The last step is left out because it lands on the target exactly instead of following the
    // clock; it is checked on its own below. Time counts from the first step, which stands at t =
    // 0, not from the call.
    for (std::size_t i = 0; i + 1 < rec.values.size(); ++i) {
        const float t = (rec.times[i] - start) / 1.0f;
        // The 1.5f has to agree with what default-constructed parameters supply; changing that
        // default breaks this line.
        EXPECT_NEAR(rec.values[i], 10 * MotionEquations::EaseOutBack(t, 1.5f), 1e-4f) << i;
    }
    // This easing runs past its target before settling. Without a value above 10.5 the curve would
    // have been clamped or the easing ignored, as a linear run never exceeds 10.
    EXPECT_GT(*std::max_element(rec.values.begin(), rec.values.end()), 10.5f);
    EXPECT_EQ(rec.values.back(), 10.0f);
}

TEST_F(ZTweenTest, TransformFactoriesReadTheStartAtTheCallAndEndOnTheTarget) {
    struct Case {
        const char* label;
        std::shared_ptr<ZTween> (*start)(Transform&);
        // For rotations this is where the forward axis (0, 0, 1) ends up, since q and -q are the
        // same rotation but differ by component. A yaw of 90 degrees takes it to (1, 0, 0).
        Vector3 (*read)(const Transform&);  // the value a factory drives, as a vector
        Vector3 target;
    };
    const Quaternion yaw90 = EulerDegrees({0, 90, 0});
    // The factories are plain function pointers, and only lambdas without captures convert to
    // those. A static can be named inside them without being captured.
    static const Quaternion kYaw90 = yaw90;
    const Case cases[] = {
        {"Move",
         [](Transform& t) -> std::shared_ptr<ZTween> {
             return ZTweenMove(t, {5, 0, 0}, 1);
         },
         [](const Transform& t) { return t.GetPosition(); },
         {5, 0, 0}},
        {"MoveLocal",
         [](Transform& t) -> std::shared_ptr<ZTween> {
             return ZTweenMoveLocal(t, {0, 4, 0}, 1);
         },
         [](const Transform& t) { return t.GetLocalPosition(); },
         {0, 4, 0}},
        {"Scale",
         [](Transform& t) -> std::shared_ptr<ZTween> {
             return ZTweenScale(t, {3, 3, 3}, 1);
         },
         [](const Transform& t) { return t.GetLocalScale(); },
         {3, 3, 3}},
        {"Rotate",
         [](Transform& t) -> std::shared_ptr<ZTween> { return ZTweenRotate(t, kYaw90, 1); },
         [](const Transform& t) { return t.GetRotation() * Vector3(0, 0, 1); },
         {1, 0, 0}},
        {"RotateLocal",
         [](Transform& t) -> std::shared_ptr<ZTween> { return ZTweenRotateLocal(t, kYaw90, 1); },
         [](const Transform& t) { return t.GetLocalRotation() * Vector3(0, 0, 1); },
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transform& trans = MakeTransform(c.label);
        const Vector3 atCall = c.read(trans);
        auto tween = c.start(trans);
        tween->SetDelay(1);
        // Moved during the delay: the tween still starts from where it was at the call.
        trans.SetPosition({-7, -7, -7});
        // All three properties are disturbed for every case, so whichever one the factory drives
        // has changed by the time the delay ends. A Scale tween that read its start late would
        // report (9, 9, 9) first.
        trans.SetLocalScale({9, 9, 9});
        trans.SetRotation(EulerDegrees({0, 180, 0}));
        std::vector<Vector3> seen;
        // This listener joins the one with which the factory writes the transform and runs after
        // it, so each reading shows the value already applied in that step.
        tween->SetOnUpdated([&] { seen.push_back(c.read(trans)); });
        // One second of delay and one of running, plus 0.2 s of slack.
        engine.RunSeconds(2.2f);
        ASSERT_FALSE(seen.empty());
        ExpectNear(seen.front(), atCall);
        ExpectNear(c.read(trans), c.target);
    }
}

TEST_F(ZTweenTest, TerminateStopsWhereItStandsAndRaisesOnlyOnTerminated) {
    struct Case {
        const char* label;
        bool fromLastUpdate;  // terminated by a listener of the final step
    };
    for (const Case c :
         {Case{"mid-way, from outside", false}, Case{"inside the last step", true}}) {
        SCOPED_TRACE(c.label);
        Recording rec;
        auto tween = ZTweener::FloatChange(0, 10, 1);
        rec.Attach(tween);
        if (c.fromLastUpdate) {
            ZTweenFloat* raw = tween.get();
            tween->SetOnUpdated([raw] {
                // The exact comparison is sound because the final step sets the end value itself.
                // Terminating here falls between the last update and the completion event, which
                // must then not be raised.
                if (raw->CurValue == 10.0f) raw->Terminate();
            });
            engine.RunSeconds(1.5f);
            EXPECT_EQ(tween->CurValue, 10.0f);
        } else {
            engine.RunSeconds(0.5f);
            tween->Terminate();
            const float stoodAt = tween->CurValue;
            // Half of the run has passed; the wide band only shows that the tween is neither at
            // its start nor at its end.
            EXPECT_GT(stoodAt, 2.0f);
            EXPECT_LT(stoodAt, 8.0f);
            // Another second is more than the remainder of the run, so a routine that was still
            // alive would move the value to 10.
            engine.RunSeconds(1.0f);
            EXPECT_EQ(tween->CurValue, stoodAt);
            EXPECT_EQ(rec.values.back(), stoodAt);
        }
        EXPECT_EQ(rec.Count("terminated"), 1);
        EXPECT_EQ(rec.Count("completed"), 0);
        EXPECT_TRUE(ZTweener::tweenPlayer->runningTweens.empty());
    }
}

TEST_F(ZTweenTest, ATweenIsPlayedOnceAndOutlivesItsCaller) {
    float last = -1;
    {
        auto tween = ZTweener::FloatChange(0, 4, 0.5f);
        ZTweenFloat* raw = tween.get();
        tween->SetOnUpdated([&last, raw] { last = raw->CurValue; });
        // The factory has already handed the tween to the player, so playing it again is refused
        // and the list keeps a single entry. A second entry would step the tween twice.
        EXPECT_FALSE(ZTweener::tweenPlayer->PlayTween(tween));
        EXPECT_EQ(ZTweener::tweenPlayer->runningTweens.size(), 1u);
    }
    // The caller dropped its handle; the player and the routine keep the tween going.
    engine.RunSeconds(1.0f);
    EXPECT_EQ(last, 4.0f);
    EXPECT_TRUE(ZTweener::tweenPlayer->runningTweens.empty());
}

// The host outlives scene entities: a tween whose transform is destroyed mid-way must run
// on harmlessly instead of writing through a dangling transform.
TEST_F(ZTweenTest, ATweenWhoseTransformIsDestroyedRunsOnWritingNothing) {
    Entity& box = Entity::Create("Box");
    int completed = 0;
    auto tween = ZTweenMove(box.GetTransform(), {5, 0, 0}, 1);
    tween->SetOnCompleted([&] { ++completed; });
    // The one listener is the factory's own, which writes the position. It is tied to the box, so
    // its removal can be seen as the count falling to 0 below.
    EXPECT_EQ(tween->onUpdated.GetListenerCount(), 1);
    engine.RunSeconds(0.3f);
    Destroy(&box);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(tween->onUpdated.GetListenerCount(), 0) << "the writer went with its entity";
    // The run needs 1 s and gets 1.3 s in all; losing the transform must not hold back completion,
    // or code waiting for it would hang.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(ZTweener::tweenPlayer->runningTweens.empty());
}

TEST_F(ZTweenTest, TheHostSurvivesSceneLoadsAndSoDoRunningTweens) {
    auto tween = ZTweener::FloatChange(0, 1, 1);
    engine.RunSeconds(0.3f);
    engine.LoadScene(R"({"entities": []})");
    // With the 0.3 s before the load this covers the 1 s run, so a tween stopped by the load would
    // still stand short of 1.
    engine.RunSeconds(1.0f);
    ASSERT_TRUE(ZTweener::tweenPlayer);
    EXPECT_EQ(ZTweener::tweenPlayer->GetEntity().GetName(), "ZTweenPlayer");
    EXPECT_EQ(tween->CurValue, 1.0f);
}

// Two rects on a canvas, both at scale 1.5: the moving one has a corner pivot, so only the
// pivot offset (scaled) makes the rects coincide at the end.
TEST_F(ZTweenTest, RectTweenFollowsAMovingTargetAndEndsOnItsFinalPlacement) {
    Canvas& canvas = MakeCanvas();
    UIRect& mover = MakeRect("Mover", canvas.GetEntity(), {100, 50}, {-300, 0}, {0, 0});
    UIRect& place = MakeRect("Place", canvas.GetEntity(), {200, 120}, {200, 300});
    mover.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    place.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    place.GetTransform().SetRotation(EulerDegrees({0, 0, 30}));

    auto tween = ZTweenAdaptRect(&mover, &place, 1);
    engine.RunSeconds(0.5f);
    // A tween that fixed its goal at the call would finish at (200, 300), so the match below
    // proves that the target is read while the tween runs.
    place.SetAnchoredPosition({-100, -400});  // the place moves mid-way
    engine.RunSeconds(0.7f);

    const Rect2D got = mover.GetScreenRect();
    const Rect2D want = place.GetScreenRect();
    EXPECT_NEAR(got.x, want.x, 1e-2f);
    EXPECT_NEAR(got.y, want.y, 1e-2f);
    // Sizes are compared before scaling: the mover takes on 200 x 120, not the 300 x 180 that
    // scale 1.5 makes of it.
    EXPECT_NEAR(mover.GetSize().x, 200, 1e-3f);
    EXPECT_NEAR(mover.GetSize().y, 120, 1e-3f);
    ExpectNear(mover.GetTransform().GetLocalScale(), {1.5f, 1.5f, 1});
    EXPECT_LT(AngleBetween(mover.GetTransform().GetRotation(), place.GetTransform().GetRotation()),
              0.01f);
}

TEST_F(ZTweenTest, RectTweenWithoutOneOfItsRectsChangesNothingButStillCompletes) {
    Canvas& canvas = MakeCanvas();
    UIRect& mover = MakeRect("Mover", canvas.GetEntity(), {100, 50}, {-300, 0});
    UIRect& place = MakeRect("Place", canvas.GetEntity(), {200, 120}, {200, 300});
    int completed = 0;
    // The returned handle is a temporary that is gone after this statement; the player keeps the
    // tween alive until its completion is counted.
    ZTweenAdaptRect(nullptr, &place, 0.1f)->SetOnCompleted([&] { ++completed; });
    ZTweenAdaptRect(&mover, nullptr, 0.1f)->SetOnCompleted([&] { ++completed; });
    engine.RunSeconds(0.3f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(mover.GetAnchoredPosition(), Vector2(-300, 0));
    EXPECT_EQ(mover.GetSize(), Vector2(100, 50));
    EXPECT_EQ(place.GetAnchoredPosition(), Vector2(200, 300));
}

}  // namespace
}  // namespace nw::test
