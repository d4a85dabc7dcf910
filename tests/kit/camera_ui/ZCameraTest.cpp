/*
 * These tests check how a camera frames a rectangular view, shakes, flashes an overlay and answers
 * requests sent through a static hub. The fixture sets a 4:3 screen, a 16 x 9 view at the origin
 * and a camera 10 units away, so expected positions and angles follow from plain trigonometry.
 * Framing calls given no delay or duration are checked as soon as they return, and timed ones
 * after running the engine for a set number of seconds. The screen size is static, so the fixture
 * puts it back when a test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/camera_ui/GlobalCamMan.h"
#include "kit/camera_ui/KitCameraUiTypes.h"
#include "kit/camera_ui/ZCamera.h"
#include "kit/camera_ui/ZCameraView.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

constexpr float kFov = 60;
// The tangent of half the field of view, about 0.577. At distance d the camera sees a height of 2
// * d * kTanHalf, so half a height divided by kTanHalf gives the distance that frames it.
const float kTanHalf = std::tan(30.0f * 0.017453292f);

// Counts how often its entity is activated and deactivated.
class ActivityWatcher : public Component {
public:
    // These counters reveal an entity that was switched on and off again within one call, which
    // its final state cannot show.
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

// A 4:3 screen, a camera 10 units in front of a view at the origin that faces it (the view's
// forward is -Z, toward the camera), and a hidden overlay image for flashes.
class ZCameraTest : public ::testing::Test {
protected:
    ZCameraTest() {
        RegisterKitCameraUiTypes();
        Screen::SetSize(1200, 900);
        Entity& viewEntity = Entity::Create("View");
        // Half a turn about Y points the view's forward at the camera. It also swaps the sides:
        // the view's right is now -X, which decides the sign of the sideways shifts expected
        // below.
        viewEntity.GetTransform().SetRotation(AngleAxis(180, Vector3(0, 1, 0)));
        viewEntity.GetTransform().SetLocalScale(Vector3(16, 9, 1));
        view = viewEntity.AddComponent<ZCameraView>();
        Entity& overlay = Entity::Create("Overlay");
        flasher = overlay.AddComponent<Image>();
        watcher = overlay.AddComponent<ActivityWatcher>();
        // Deactivated after the components are added, so the watcher may already have counted this
        // setup. Tests compare with an earlier count and do not expect an absolute one.
        overlay.SetActive(false);
        Entity& camEntity = Entity::Create("Cam");
        camEntity.GetTransform().SetPosition(Vector3(0, 0, -10));
        cam = camEntity.AddComponent<Camera>();
        cam->SetFieldOfView(kFov);
        zcam = camEntity.AddComponent<ZCamera>();
        // The overlay has to be assigned by hand, since the camera is built in code and not from
        // level data.
        zcam->flasher = flasher;
        engine.RunFrames(1);
    }
    // Screen is shared by the whole process; tests in other fixtures expect the portrait size.
    ~ZCameraTest() override { Screen::SetSize(1080, 1920); }

    Vector3 CamPos() const { return cam->GetTransform().GetPosition(); }

    TestEngine engine;
    LogCapture log;
    ZCameraView* view = nullptr;
    Image* flasher = nullptr;
    ActivityWatcher* watcher = nullptr;
    Camera* cam = nullptr;
    ZCamera* zcam = nullptr;
};

// Compares each axis by itself, so a failure shows which coordinate is off. The label tells the
// table rows apart.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// The frame for each covering type, adaption and pivot (the view's up is +Y, its right -X
// since it is turned to face the camera).
TEST_F(ZCameraTest, FramingPicksTheFittingAxisAndShiftsByThePivot) {
    struct Case {
        const char* name;
        Vector3 viewScale;
        CoveringType type;
        Pivot pivot;
        AdaptionType adaption;
        Vector3 position;  // expected camera position
        float fov;         // expected field of view
        bool fitInsideError;
    };
    const float envelopeDistance = 6 / kTanHalf;  // width case: frame height 16 / (4/3) = 12
    // Height 9 at half extent 4.5 gives a distance of about 7.79, against about 10.39 for the
    // envelope.
    const float fitDistance = 4.5f / kTanHalf;    // height case: frame height 9
    // A pivot moves the camera by half the slack between frame and view. For 16 x 9 in the
    // envelope the frame is 12 high, leaving 3, so Top lowers the camera by 1.5 and the frame's
    // upper edge at -1.5 + 6 = 4.5 meets the view's. For 4 x 4 the frame is 5.33 wide, leaving
    // 1.33, so Left moves the camera by 2/3 towards -X. Pivots along the axis that already fits
    // shift nothing.
    const Case cases[] = {
        {"16x9 envelope centre",
         {16, 9, 1},
         CoveringType::Envelope,
         Pivot::Center,
         AdaptionType::Pos,
         {0, 0, -envelopeDistance},
         kFov,
         false},
        {"16x9 envelope top",
         {16, 9, 1},
         CoveringType::Envelope,
         Pivot::Top,
         AdaptionType::Pos,
         {0, -1.5f, -envelopeDistance},
         kFov,
         false},
        {"16x9 envelope bottom right",
         {16, 9, 1},
         CoveringType::Envelope,
         Pivot::BottomRight,
         AdaptionType::Pos,
         {0, 1.5f, -envelopeDistance},
         kFov,
         false},
        {"16x9 envelope left: no shift across the width",
         {16, 9, 1},
         CoveringType::Envelope,
         Pivot::Left,
         AdaptionType::Pos,
         {0, 0, -envelopeDistance},
         kFov,
         false},
        {"16x9 fit inside centre",
         {16, 9, 1},
         CoveringType::FitInside,
         Pivot::Center,
         AdaptionType::Pos,
         {0, 0, -fitDistance},
         kFov,
         false},
        {"16x9 fit inside top: no shift in the height case",
         {16, 9, 1},
         CoveringType::FitInside,
         Pivot::Top,
         AdaptionType::Pos,
         {0, 0, -fitDistance},
         kFov,
         false},
        {"16x9 fit inside left stays put",
         {16, 9, 1},
         CoveringType::FitInside,
         Pivot::Left,
         AdaptionType::Pos,
         {0, 0, -10},
         kFov,
         true},
        // By field of view the camera keeps its 10 units and opens to the half extent.
        {"16x9 envelope by field of view",
         {16, 9, 1},
         CoveringType::Envelope,
         Pivot::Center,
         AdaptionType::FoV,
         {0, 0, -10},
         2 * std::atan(6.0f / 10) * 57.29578f,
         false},
        {"16x9 envelope top by field of view: lowered by the slack",
         {16, 9, 1},
         CoveringType::Envelope,
         Pivot::Top,
         AdaptionType::FoV,
         {0, -1.5f, -10},
         2 * std::atan(6.0f / 10) * 57.29578f,
         false},
        {"16x9 fit inside by field of view",
         {16, 9, 1},
         CoveringType::FitInside,
         Pivot::Center,
         AdaptionType::FoV,
         {0, 0, -10},
         2 * std::atan(4.5f / 10) * 57.29578f,
         false},
        {"4x4 envelope by field of view",
         {4, 4, 1},
         CoveringType::Envelope,
         Pivot::Center,
         AdaptionType::FoV,
         {0, 0, -10},
         22.62f,
         false},
        {"4x4 envelope left shifts right by 2/3",
         {4, 4, 1},
         CoveringType::Envelope,
         Pivot::Left,
         AdaptionType::Pos,
         {-2.0f / 3, 0, -2 / kTanHalf},
         kFov,
         false},
        {"4x3 envelope: equal aspect, height case",
         {4, 3, 1},
         CoveringType::Envelope,
         Pivot::Top,
         AdaptionType::Pos,
         {0, 0, -1.5f / kTanHalf},
         kFov,
         false},
        {"4x3 fit inside: equal aspect, height case",
         {4, 3, 1},
         CoveringType::FitInside,
         Pivot::Bottom,
         AdaptionType::Pos,
         {0, 0, -1.5f / kTanHalf},
         kFov,
         false},
        {"unknown covering type only turns",
         {16, 9, 1},
         static_cast<CoveringType>(7),
         Pivot::Center,
         AdaptionType::Pos,
         {0, 0, -10},
         kFov,
         false},
    };
    for (const Case& c : cases) {
        // Each row starts from the same place because the previous one moved the camera. The 20
        // degree tilt makes the rotation check below meaningful: without it, a cover that never
        // turned the camera would pass.
        cam->GetTransform().SetPositionAndRotation(Vector3(0, 0, -10),
                                                   AngleAxis(20, Vector3(1, 0, 0)));
        // The field of view rows leave their own angle behind, so it is reset as well.
        cam->SetFieldOfView(kFov);
        view->GetTransform().SetLocalScale(c.viewScale);
        view->coveringType = c.type;
        view->pivot = c.pivot;
        zcam->camAdaptionType = c.adaption;
        log.Clear();
        bool reached = false;
        zcam->CoverView(view, 0, 0, [&] { reached = true; });
        // The callback also runs for rows that leave the camera where it stood, such as the
        // unknown covering type and the unsupported fit-inside pivot.
        EXPECT_TRUE(reached) << c.name;
        ExpectNear(CamPos(), c.position, c.name);
        // By field of view the angle is twice the arctangent of half the frame height over the
        // distance. For 16 x 9 in the envelope that is 2 * atan(6 / 10), about 61.9 degrees; for 4
        // x 4 it is 2 * atan(2 / 10), about 22.62.
        EXPECT_NEAR(cam->GetFieldOfView(), c.fov, 0.01) << c.name;
        // Every case turns the camera to look along -(view forward) = +Z.
        EXPECT_LT(AngleBetween(cam->GetTransform().GetRotation(), Quaternion(1, 0, 0, 0)), 0.01)
            << c.name;
        EXPECT_EQ(log.Contains("FitInside is not developed yet!"), c.fitInsideError) << c.name;
    }
}

// A cover is immediate only without delay and with a duration of at most 0.001; an animated
// one eases from where the camera stood at the call and ends exactly on the target.
TEST_F(ZCameraTest, CoverViewIsImmediateOrTimedByDelayAndDuration) {
    // The fixture's view is used with its default covering type and pivot, which frame it like the
    // centred envelope row of the framing test.
    const Vector3 target(0, 0, -6 / kTanHalf);
    struct Case {
        float delay, duration;
        bool atOnce;
        float reachedBy;  // seconds after the call
    };
    // The first two rows sit on either side of the 0.001 limit. The third has no duration at all
    // but still has to wait for its delay.
    const Case cases[] = {{0, 0.001f, true, 0},
                          {0, 0.002f, false, 0.05f},
                          {0.5f, 0, false, 0.55f},
                          {0.2f, 0.5f, false, 0.75f}};
    for (const Case& c : cases) {
        cam->GetTransform().SetPosition(Vector3(0, 0, -10));
        int reached = 0;
        zcam->CoverView(view, c.delay, c.duration, [&] { ++reached; });
        EXPECT_EQ(reached, c.atOnce ? 1 : 0) << c.delay << " " << c.duration;
        if (!c.atOnce) {
            // Stops a tenth short of the delay, when the camera must not have moved yet. For the
            // row without a delay this runs for zero seconds.
            engine.RunSeconds(c.delay * 0.9f);
            ExpectNear(CamPos(), Vector3(0, 0, -10), "still waiting for the delay");
        }
        // This time comes on top of the wait above. The third row, for instance, has had 0.45 +
        // 0.55 = 1 second by now.
        engine.RunSeconds(c.reachedBy);
        EXPECT_EQ(reached, 1) << c.delay << " " << c.duration;
        ExpectNear(CamPos(), target, "on the target");
    }
    // Halfway through an animated cover the camera stands halfway (EaseInOut(0.5) = 0.5).
    cam->GetTransform().SetPosition(Vector3(0, 0, -10));
    zcam->CoverView(view, 0, 1, nullptr);
    engine.RunSeconds(0.5f);
    // The target is at about -10.39, so the midpoint is about -10.2. The whole way is just 0.39
    // units, which is why the tolerance is this small.
    EXPECT_NEAR(CamPos().z, (-10 + target.z) / 2, 0.05);
}

TEST_F(ZCameraTest, ANewViewChangeStopsTheRunningOneWithoutItsEnd) {
    int firstReached = 0;
    zcam->CoverView(view, 0, 1, [&] { ++firstReached; });
    engine.RunSeconds(0.3f);
    // Changes the framing so that the two covers have different end positions, and the final
    // position tells which of them won.
    view->coveringType = CoveringType::FitInside;
    int secondReached = 0;
    zcam->CoverView(view, 0, 0.5f, [&] { ++secondReached; });
    // By now 1.8 s have passed since the first cover began, well beyond its duration of 1 s. Its
    // callback would have run if it had only been delayed or left running.
    engine.RunSeconds(1.5f);
    EXPECT_EQ(firstReached, 0);
    EXPECT_EQ(secondReached, 1);
    ExpectNear(CamPos(), Vector3(0, 0, -4.5f / kTanHalf), "the second view");
}

TEST_F(ZCameraTest, AShakeStaysWithinItsPowerAndEndsExactlyAtRest) {
    const Vector3 rest = zcam->normalPos;
    ExpectNear(rest, Vector3(0, 0, -10), "recorded when created");
    zcam->Shake(0.5f, 0.3f);
    bool moved = false;
    // The first check runs before any frame, the others after one frame each. The limit holds for
    // each axis separately, so the total offset may be longer than 0.5.
    for (int frame = 0; frame < 17; ++frame) {
        const Vector3 off = CamPos() - rest;
        EXPECT_LE(std::fabs(off.x), 0.5f);
        EXPECT_LE(std::fabs(off.y), 0.5f);
        EXPECT_LE(std::fabs(off.z), 0.5f);
        // Remembers whether the camera ever left its rest position; a shake that did nothing would
        // pass the limits above.
        moved = moved || glm::length(off) > 0.01f;
        engine.RunFrames(1);
    }
    EXPECT_TRUE(moved);
    engine.RunFrames(3);
    // Compared exactly and not with a tolerance: the end of a shake has to restore the recorded
    // position itself, or small errors would add up over many shakes.
    EXPECT_EQ(CamPos(), rest);
    // A new shake replaces a running one and still ends at rest.
    zcam->Shake(1, 1);
    engine.RunSeconds(0.2f);
    // Starts while the camera is still displaced by the first shake. Ending at rest shows that the
    // return goes to the recorded position and not to where this shake began.
    zcam->Shake(0.2f, 0.1f);
    // Only 0.5 s have passed since the one-second shake started, so a camera at rest also proves
    // that the first shake was stopped.
    engine.RunSeconds(0.3f);
    EXPECT_EQ(CamPos(), rest);
}

TEST_F(ZCameraTest, AFlashFadesInHoldsAndFadesOutThenHidesTheOverlay) {
    // All durations zero: the overlay opens and closes in the frame of the call.
    FlashData instant;
    instant.Color = Color{1, 0, 0, 1};
    const int enablesBefore = watcher->enables;
    zcam->Flash(instant);
    // The overlay is hidden again by the time the call returns, so the watcher's count is what
    // proves that it was shown.
    EXPECT_EQ(watcher->enables, enablesBefore + 1);
    EXPECT_FALSE(flasher->GetEntity().IsActiveSelf());
    EXPECT_EQ(flasher->GetColor(), (Color{1, 0, 0, 0}));

    FlashData data;
    data.Color = Color{0, 1, 0, 0.3f};  // the colour's alpha is not used
    // Power is the alpha at the peak. The flash fades in until 0.2 s, holds until 0.5 s and has
    // faded out at 0.9 s.
    data.Power = 0.8f;
    data.ShowDuration = 0.2f;
    data.VisibleDuration = 0.3f;
    data.HideDuration = 0.4f;
    zcam->Flash(data);
    EXPECT_TRUE(flasher->GetEntity().IsActiveSelf());
    engine.RunSeconds(0.1f);
    EXPECT_NEAR(flasher->GetColor().a, 0.4f, 0.03);  // linear fade in
    engine.RunSeconds(0.25f);
    // 0.35 s after the call, inside the hold from 0.2 to 0.5 s, so the value is exact.
    EXPECT_FLOAT_EQ(flasher->GetColor().a, 0.8f);  // held
    engine.RunSeconds(0.35f);                      // 0.2 s into the fade out: 0.8 * (1 - 0.25)
    // The fade out starts slowly: at half its time it has lost 0.5 squared, a quarter of the
    // power.
    EXPECT_NEAR(flasher->GetColor().a, 0.6f, 0.04);
    EXPECT_EQ(flasher->GetColor().g, 1);
    engine.RunSeconds(0.3f);
    // One second after the call the flash is over and the overlay's entity is inactive, so it is
    // no longer drawn.
    EXPECT_FALSE(flasher->GetEntity().IsActiveSelf());
    EXPECT_EQ(flasher->GetColor().a, 0);
}

// The hub reaches the scene's camera; a destroyed camera's subscriptions go with it.
TEST_F(ZCameraTest, GlobalCamManRoutesRequestsToTheCameraAndForgetsItWhenDestroyed) {
    // The calls below go through static members, so there is no point in going on if the hub was
    // not set up.
    ASSERT_TRUE(GlobalCamMan::initialized);
    int reached = 0;
    GlobalCamMan::ChangeView(view, 0, 0, [&] { ++reached; });
    EXPECT_EQ(reached, 1);
    ExpectNear(CamPos(), Vector3(0, 0, -6 / kTanHalf), "covered through the hub");
    GlobalCamMan::Shake(0.5f, 0.2f);
    engine.RunFrames(1);
    EXPECT_NE(CamPos(), zcam->normalPos);
    Destroy(&zcam->GetEntity());
    // Runs a frame so that the destruction is carried out before the listeners are counted.
    engine.RunFrames(1);
    EXPECT_EQ(GlobalCamMan::OnChangeView->GetListenerCount(), 0);
    // With no camera listening, the request goes nowhere and its callback is not run, so reached
    // stays at 1.
    GlobalCamMan::ChangeView(view, 0, 0, [&] { ++reached; });
    GlobalCamMan::Flash(FlashData());
    EXPECT_EQ(reached, 1);
}

TEST_F(ZCameraTest, AViewAlignsItselfWithTheMainCamera) {
    // The tag makes this camera the main one, which the view then looks up for itself.
    cam->GetEntity().SetTag("MainCamera");
    cam->GetTransform().SetPositionAndRotation(Vector3(1, 2, 3), Quaternion(1, 0, 0, 0));
    view->distanceFromCam = 5;
    view->AlignWithMainCamera();
    // The unrotated camera looks along +Z, so 5 units in front of it is z = 3 + 5 = 8.
    ExpectNear(view->GetTransform().GetPosition(), Vector3(1, 2, 8), "in front of the camera");
    ExpectNear(view->GetTransform().GetForward(), Vector3(0, 0, -1), "facing it");
    // The height seen from 5 units away: 2 * 5 * kTanHalf, about 5.77. At 4:3 the width is then
    // about 7.70.
    const float h = 10 * kTanHalf;
    ExpectNear(view->GetTransform().GetLocalScale(), Vector3(h * 4 / 3, h, 1), "filling it");
    // Covering the aligned view puts the camera back where it was.
    cam->GetTransform().SetPosition(Vector3(0, 0, 0));
    // The view now has the aspect of the screen, so covering it leaves no slack. Half its height
    // over kTanHalf is 5 again, which puts the camera at z = 8 - 5 = 3.
    view->AlignCameraWithView();
    ExpectNear(CamPos(), Vector3(1, 2, 3), "back");
}

}  // namespace
}  // namespace nw::test
