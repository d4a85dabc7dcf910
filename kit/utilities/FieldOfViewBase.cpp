/*
 * Drives one vision cone: Start prepares the mesh and the combined mask, then Update hands the
 * current settings to the sweep, which refreshes the sight list and the mesh and calls back into
 * the subclass's events. setUp_ links the two, so a cone whose Start failed stays idle.
 */
#include "kit/utilities/FieldOfViewBase.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/render/MeshFilter.h"

namespace nw {

// 90 degrees over 20 rays gives a step of 4.5. With rays below 1 the old step is kept, which
// avoids a division by zero.
void FieldOfViewBase::SetFOV(int value) {
    fov = static_cast<float>(value);
    // Float division: a whole fov over the steps need not be a whole number of degrees.
    if (rays >= 1) angleStep = fov / static_cast<float>(rays);
}

void FieldOfViewBase::SetDistance(float value) {
    distance = value;
}

void FieldOfViewBase::Start() {
    const std::string where =
        std::string(GetConeName()) + " on \"" + GetEntity().GetPath() + "\": ";
    if (rays < 1) {
        Log::Error(where + "rays is " + std::to_string(rays) +
                   ", expected at least 1; the cone sees nothing");
        return;
    }
    angleStep = fov / static_cast<float>(rays);
    MeshFilter* filter = GetEntity().GetComponent<MeshFilter>();
    if (!filter) {
        Log::Error(where + "the entity has no MeshFilter; the cone sees nothing");
        return;
    }
    fovMesh = std::make_unique<Mesh>();
    fovMesh->SetName("FOV Mesh");
    filter->SetSharedMesh(fovMesh.get());
    allDetectableLayers = blocksVision | detectables;
    setUp_ = true;
}

void FieldOfViewBase::Update() {
    if (!setUp_) return;
    FieldOfViewSweep::Settings s{blocksVision, detectables, allDetectableLayers, fov, distance,
                                 rays,         angleStep};
    // rays is public and may have changed since Start checked it.
    if (s.rays < 1) return;
    sweep_.Run(
        GetTransform(), s, objectsInSight, *fovMesh, [this](Entity& e) { RaiseSightEnter(e); },
        [this](Entity& e) { RaiseSightExit(e); });
}

}  // namespace nw
