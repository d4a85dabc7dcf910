/*
 * Turns a view's rectangle into a camera position, rotation and field of view, and brings the
 * camera there at once or over time. Requests come from the GlobalCamMan listeners set in Awake or
 * from direct calls. ComputeFraming does the geometry without touching the camera and SetFraming
 * applies it, so immediate, animated and editor use share one calculation. View changes, shakes
 * and flashes each have their own routine handle, which is stopped before a new routine of that
 * kind starts.
 */
#include "kit/camera_ui/ZCamera.h"

#include <cmath>

#include "kit/camera_ui/GlobalCamMan.h"
#include "kit/camera_ui/ZCameraView.h"
#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/MotionEquations.h"
#include "kit/motion/Yielders.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace nw {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// In the width case frame and view are equally wide, so slack exists only vertically and only
// pivots with a top or bottom part matter.
bool ShiftsInWidthCase(Pivot p) {
    return p == Pivot::Top || p == Pivot::TopLeft || p == Pivot::TopRight || p == Pivot::Bottom ||
           p == Pivot::BottomLeft || p == Pivot::BottomRight;
}

// The counterpart for equal heights: the slack is horizontal, so Top, Bottom and Center cause no
// shift.
bool ShiftsInHeightCase(Pivot p) {
    return p == Pivot::Left || p == Pivot::TopLeft || p == Pivot::BottomLeft || p == Pivot::Right ||
           p == Pivot::TopRight || p == Pivot::BottomRight;
}

}  // namespace

void ZCamera::Awake() {
    myCam = GetEntity().GetComponent<Camera>();
    if (initialView) CoverView(initialView.Get(), 0, 0, nullptr);
    // Read after the initial cover; taken earlier, it would make a shake end where the camera
    // stood before framing initialView.
    normalPos = GetTransform().GetPosition();
    GlobalCamMan::Initialize();
    // Owner-scoped listeners: the hub drops them once this camera is destroyed.
    GlobalCamMan::OnChangeView->AddListener(
        this, [this](ZCameraView* view, float delay, float duration, std::function<void()> cb) {
            CoverView(view, delay, duration, std::move(cb));
        });
    GlobalCamMan::OnShake->AddListener(
        this, [this](float power, float duration) { Shake(power, duration); });
    GlobalCamMan::OnFlash->AddListener(this, [this](FlashData data) { Flash(data); });
}

// Compares the screen aspect a with the view aspect r to choose which side of the frame must equal
// the view's, derives distance or field of view from half the frame height, then shifts by the
// slack for the pivot. The view's y scale must not be zero, since r divides by it.
ZCamera::Framing ZCamera::ComputeFraming(const ZCameraView& view, const Camera& cam) const {
    const Transform& camT = cam.GetTransform();
    const Transform& viewT = view.GetTransform();
    const float a = Camera::GetScreenAspect();
    const float w = viewT.GetLocalScale().x;
    const float h = viewT.GetLocalScale().y;
    const float r = w / h;
    const Vector3 centre = viewT.GetPosition();
    const Vector3 forward = viewT.GetForward();
    float b = glm::distance(camT.GetPosition(), centre);
    const float f = cam.GetFieldOfView();

    Framing out;
    out.position = camT.GetPosition();
    out.fieldOfView = f;
    // The view's forward points towards the camera, so the camera looks along its negative. World
    // up is used, so a roll of the view is not copied.
    out.rotation = LookRotation(-forward, Vector3(0, 1, 0));

    const CoveringType type = view.CoveringType();
    const bool fit = type == CoveringType::FitInside;
    const bool envelope = type == CoveringType::Envelope;
    // The two cases never overlap, and equal aspects go to the height case. Envelope keeps the
    // whole view inside the frame, while FitInside keeps the frame inside the view.
    const bool widthCase = (a > r && fit) || (a < r && envelope);
    const bool heightCase = (a <= r && fit) || (a >= r && envelope);
    // Any other covering type only turns the camera.
    if (!widthCase && !heightCase) return out;

    float e = 0;  // half extent to fit
    float d = 0;  // slack across the other axis
    if (widthCase) {
        // For Envelope with a 4 x 2 view and aspect 1.6, r is 2, so the width case applies: the
        // frame is 4 / 1.6 = 2.5 high, e is 1.25 and d is 0.25.
        const float frameHeight = w / a;
        e = frameHeight / 2;
        d = std::fabs(frameHeight - h) / 2;
    } else {
        e = h / 2;
        d = std::fabs(h * a - w) / 2;
    }

    // Pos keeps the field of view and solves for distance: e = 1.25 at 60 degrees gives b = 1.25 /
    // tan(30°), about 2.17. FoV keeps the current distance to the view's centre and solves for the
    // angle instead.
    if (camAdaptionType == AdaptionType::Pos) {
        b = e / std::tan(f / 2 * kDegToRad);
    } else if (camAdaptionType == AdaptionType::FoV) {
        out.fieldOfView = 2 * std::atan(e / b) * kRadToDeg;
    }

    const Pivot p = view.Pivot();
    Vector3 shift(0);
    if (widthCase && ShiftsInWidthCase(p)) {
        const bool top = p == Pivot::Top || p == Pivot::TopLeft || p == Pivot::TopRight;
        // Lowering the camera by d brings the frame's top edge onto the view's: in the 4 x 2
        // example, 1.25 - 0.25 = 1, half the view's height.
        shift = (top ? -d : d) * viewT.GetUp();
    } else if (heightCase && ShiftsInHeightCase(p)) {
        // Left means the negative side of the view's own right axis, which is on the right as seen
        // by the camera facing it. With Envelope, adding d moves that frame edge from -(w / 2 + d)
        // to -w / 2.
        const bool left = p == Pivot::Left || p == Pivot::TopLeft || p == Pivot::BottomLeft;
        shift = (left ? d : -d) * viewT.GetRight();
    }
    const bool shifting =
        (widthCase && ShiftsInWidthCase(p)) || (heightCase && ShiftsInHeightCase(p));
    if (shifting && fit) {
        Log::Error("FitInside is not developed yet!", &view);
        return out;
    }
    out.position = centre + b * forward + shift;
    return out;
}

void ZCamera::SetFraming(Camera& cam, const Framing& f) {
    Transform& t = cam.GetTransform();
    t.SetPositionAndRotation(f.position, f.rotation);
    cam.SetFieldOfView(f.fieldOfView);
}

void ZCamera::TraceViewReached(const ZCameraView* view) const {
    Trace::Emit(trace_events::CameraViewChanged,
                {{"camera", GetEntity().GetName()},
                 {"view", view ? view->GetEntity().GetName() : std::string()}});
}

void ZCamera::CoverView(ZCameraView* view, float delay, float duration,
                        std::function<void()> onReachedView) {
    Camera* cam = myCam.Get();
    // Returns before stopping anything, so a call without a view or camera leaves a running change
    // alone and never calls onReachedView.
    if (!view || !cam) return;
    // A new view change replaces a running one where it stands, without its end.
    StopRoutine(coveringEnum);
    coveringEnum = RoutineHandle();
    // Computed once, before any delay, so later movement of the view or a change of screen aspect
    // is not followed.
    const Framing target = ComputeFraming(*view, *cam);
    if (delay <= 0 && duration <= 0.001f) {
        SetFraming(*cam, target);
        TraceViewReached(view);
        if (onReachedView) onReachedView();
        return;
    }
    Framing start;
    start.position = cam->GetTransform().GetPosition();
    start.rotation = cam->GetTransform().GetRotation();
    start.fieldOfView = cam->GetFieldOfView();
    // The callbacks run in later frames, when the camera or view may be gone, so they hold
    // references and look them up again at each use.
    Ref<Camera> camRef = cam;
    Ref<ZCameraView> viewRef = view;
    coveringEnum = StartRoutine(CompactCouroutines::CompactRoutine(
        delay, duration,
        [this, camRef, start, target](float t) {
            Camera* c = camRef.Get();
            if (!c) return;
            // One eased factor drives position, rotation and field of view, so they progress
            // together.
            const float e = MotionEquations::EaseInOut(t, 2);
            Framing now;
            now.position = start.position + (target.position - start.position) * e;
            now.rotation = Nlerp(start.rotation, target.rotation, e);
            now.fieldOfView = start.fieldOfView + (target.fieldOfView - start.fieldOfView) * e;
            SetFraming(*c, now);
        },
        nullptr,
        [this, camRef, viewRef, target, onReachedView] {
            // Applies the exact target, so the final framing does not depend on the last animated
            // step. The trace and callback follow even if the camera is gone.
            if (Camera* c = camRef.Get()) SetFraming(*c, target);
            TraceViewReached(viewRef.Get());
            if (onReachedView) onReachedView();
        }));
}

void ZCamera::CoverView(ZCameraView* view) {
    CoverView(view, 0, 0, nullptr);
}

void ZCamera::CoverView(ZCameraView* view, float delay, float duration) {
    CoverView(view, delay, duration, nullptr);
}

void ZCamera::CoverViewEditor(ZCameraView* view) {
    // Looks the camera up itself because myCam is filled in Awake, which may not have run outside
    // play.
    Camera* cam = GetEntity().GetComponent<Camera>();
    if (!view || !cam) return;
    SetFraming(*cam, ComputeFraming(*view, *cam));
}

void ZCamera::Shake(float power, float duration) {
    // The stopped shake never reaches its closing reset, but the new one places the camera
    // relative to normalPos, so offsets do not build up.
    StopRoutine(shakingEnum);
    Trace::Emit(trace_events::CameraShake,
                {{"camera", GetEntity().GetName()}, {"power", power}, {"duration", duration}});
    shakingEnum = StartRoutine(Shaking(power, duration));
}

Routine ZCamera::Shaking(float power, float duration) {
    const float start = Time::GetTime();
    Transform& t = GetTransform();
    while (Time::GetTime() < start + duration) {
        const float x = Random::Range(-power, power);
        const float y = Random::Range(-power, power);
        const float z = Random::Range(-power, power);
        t.SetPosition(normalPos + Vector3(x, y, z));
        co_await NextFrame();
    }
    // Also the whole effect when duration is zero or negative, since the loop is then skipped.
    t.SetPosition(normalPos);
}

void ZCamera::Flash(const FlashData& data) {
    StopRoutine(flashingEnum);
    Trace::Emit(trace_events::CameraFlash,
                {{"camera", GetEntity().GetName()}, {"power", data.Power}});
    flashingEnum = StartRoutine(Flashing(data));
}

// Takes data by value because the routine outlives the call to Flash, whose argument is only a
// reference.
Routine ZCamera::Flashing(FlashData data) {
    Image* overlay = flasher.Get();
    if (!overlay) co_return;
    Ref<Image> overlayRef = overlay;
    const float r = data.Color.r, g = data.Color.g, b = data.Color.b;
    // Alpha is cleared before the entity becomes active, so a colour left by an earlier or
    // interrupted flash does not show.
    overlay->SetColor(Color{r, g, b, 0});
    overlay->GetEntity().SetActive(true);
    float start = Time::GetTime();
    if (data.ShowDuration > 0) {
        while (Time::GetTime() < start + data.ShowDuration) {
            // Rises linearly: with Power 0.8 and ShowDuration 2, alpha is 0.2 after half a second.
            const float alpha = data.Power * ((Time::GetTime() - start) / data.ShowDuration);
            if (Image* o = overlayRef.Get()) o->SetColor(Color{r, g, b, alpha});
            co_await NextFrame();
        }
    }
    // Sets the exact peak, which the loop stops short of; with no ShowDuration this is where the
    // overlay first appears.
    if (Image* o = overlayRef.Get()) o->SetColor(Color{r, g, b, data.Power});
    if (data.VisibleDuration > 0) co_await Yielders::GetWaitForSeconds(data.VisibleDuration);
    if (data.HideDuration > 0) {
        start = Time::GetTime();
        while (Time::GetTime() < start + data.HideDuration) {
            const float t = (Time::GetTime() - start) / data.HideDuration;
            // Falls from Power to zero as the eased factor goes from 0 to 1; a factor of 0.25 with
            // Power 0.8 leaves 0.6.
            const float alpha = data.Power + (0 - data.Power) * MotionEquations::EaseIn(t, 2);
            if (Image* o = overlayRef.Get()) o->SetColor(Color{r, g, b, alpha});
            co_await NextFrame();
        }
    }
    if (Image* o = overlayRef.Get()) {
        o->SetColor(Color{r, g, b, 0});
        o->GetEntity().SetActive(false);
    }
}

}  // namespace nw
