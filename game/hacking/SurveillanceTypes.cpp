/*
 * Binds the FootageCamera component to the string names through which the type registry exposes
 * it: fields for its settings and references, ops for two callable methods and a routine for its
 * hack movement.
 */
#include "game/hacking/SurveillanceTypes.h"

#include "game/guards/GameGuardsTypes.h"
#include "game/guards/WaypointsPath.h"
#include "game/hacking/FootageCamera.h"
#include "game/hacking/GameHackingTypes.h"
#include "game/hacking/Hackable.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ParticleSystem.h"

namespace nw {

void RegisterSurveillanceTypes() {
    // A plain flag with no lock: the first call must finish before another thread makes one.
    static bool done = false;
    if (done) return;
    // Set before the nested registrations run, so that a call leading back here returns at once
    // instead of registering FootageCamera twice.
    done = true;
    RegisterGameGuardsTypes();
    RegisterGameHackingTypes();

    // The strings are separate from the C++ identifiers: a member can be renamed freely while its
    // string stays, but changing a string breaks data that uses the old one.
    RegisterType<FootageCamera, Component>("FootageCamera")
        .Field("hackable", &FootageCamera::hackable)
        .Field("hackPositionOne", &FootageCamera::hackPositionOne)
        .Field("hackPositionTwo", &FootageCamera::hackPositionTwo)
        .Field("lerpToHackPositionSpeed", &FootageCamera::lerpToHackPositionSpeed)
        .Field("autoRevertHack", &FootageCamera::autoRevertHack)
        .Field("remainHackedDuration", &FootageCamera::remainHackedDuration)
        .Field("explosionForce", &FootageCamera::explosionForce)
        .Field("explosionRadius", &FootageCamera::explosionRadius)
        .Field("shootSFX", &FootageCamera::shootSFX)
        .Field("shootVFX", &FootageCamera::shootVFX)
        .Field("cameraBody", &FootageCamera::cameraBody)
        .Field("cameraFOV", &FootageCamera::cameraFOV)
        .Field("trigger", &FootageCamera::trigger)
        .Field("detectAfter", &FootageCamera::detectAfter)
        .Field("autoTraverseWayPoints", &FootageCamera::autoTraverseWayPoints)
        .Op("SetCameraState", &FootageCamera::SetCameraState)
        .Op("MoveToNextPoint", &FootageCamera::MoveToNextPoint)
        .Routine("C_MovingFOVToNextHackPosition", &FootageCamera::C_MovingFOVToNextHackPosition);
}

}  // namespace nw
