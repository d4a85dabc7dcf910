#pragma once
// A camera rig that frames ZCameraViews: it moves, turns and zooms the camera on its entity
// so that a view exactly fills or fits the screen whatever the aspect ratio, by distance or
// by field of view; it also shakes the camera and flashes a coloured overlay. It answers the
// requests of GlobalCamMan. At most one view change, one shake and one flash run at a time;
// a new request of a kind stops the running one where it stands.

#include <functional>

#include "kit/camera_ui/AdaptionType.h"
#include "kit/camera_ui/FlashData.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Camera;
class Image;
class ZCameraView;

class ZCamera : public Component {
public:
    // Where and how the camera stands to frame a view.
    struct Framing {
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        float fieldOfView = 60;
    };

    // View covered at once when the component is created.
    Ref<ZCameraView> initialView;
    AdaptionType camAdaptionType = AdaptionType::Pos;
    // Full-screen overlay coloured by Flash; its entity is active only while a flash runs.
    Ref<Image> flasher;
    // The camera on this entity (found when created).
    Ref<Camera> myCam;
    // Rest position for shakes (recorded once, when created, after the initial cover).
    Vector3 normalPos{0};
    RoutineHandle coveringEnum;
    RoutineHandle shakingEnum;
    RoutineHandle flashingEnum;

    // Finds the camera, covers initialView, records normalPos and answers GlobalCamMan.
    void Awake() override;

    // Frames view: at once when delay <= 0 and duration <= 0.001, otherwise eased over
    // duration after delay seconds; onReachedView (if any) is called once the view is
    // reached. A running view change is stopped first.
    void CoverView(ZCameraView* view, float delay, float duration,
                   std::function<void()> onReachedView);
    // Level-data forms: at once, or after delay over duration.
    void CoverView(ZCameraView* view);
    void CoverView(ZCameraView* view, float delay, float duration);
    // Shakes around normalPos for duration seconds, each coordinate off by up to power,
    // ending exactly on normalPos.
    void Shake(float power, float duration);
    // Runs a flash of the overlay with a copy of data.
    void Flash(const FlashData& data);
    // The immediate cover for use outside play, with the camera found on the entity now:
    // sets position, rotation and field of view and calls nothing.
    void CoverViewEditor(ZCameraView* view);

    // Where the camera must stand to frame view with camera cam (whose current position
    // and field of view are the defaults); logs "FitInside is not developed yet!" for a
    // FitInside view with a pivot that would shift the camera.
    Framing ComputeFraming(const ZCameraView& view, const Camera& cam) const;

private:
    void SetFraming(Camera& cam, const Framing& f);
    void TraceViewReached(const ZCameraView* view) const;
    Routine Shaking(float power, float duration);
    Routine Flashing(FlashData data);
};

}  // namespace nw
