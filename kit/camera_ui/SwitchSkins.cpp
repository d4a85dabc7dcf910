/*
 * Swaps the shared mesh of a skinned renderer on a timer. Initialize stores the settings and the
 * current mesh, then schedules SwitchSkin repeatedly and Disable once; with no positive speed it
 * sets the target mesh and schedules nothing.
 */
#include "kit/camera_ui/SwitchSkins.h"

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace nw {

void SwitchSkins::Initialize(const SwitchSkinsData& data) {
    // A second Initialize starts over instead of running two alternations at once.
    CancelInvoke("SwitchSkin");
    // A pending Disable from the earlier run would otherwise cut the new one short.
    CancelInvoke("Disable");
    targetSkin = data.targetSkin;
    switchingSpeed = data.switchingSpeed;
    switchingDuration = data.switchingDuration;
    curSkin = 0;
    meshRenderer = GetEntity().GetComponent<SkinnedMeshRenderer>();
    if (!meshRenderer) {
        Log::Error("SwitchSkins on '" + GetEntity().GetName() +
                   "' has no SkinnedMeshRenderer on its entity; nothing to switch.");
        return;
    }
    originalMesh = meshRenderer->GetSharedMesh();
    if (switchingSpeed > 0.0f) {
        // As curSkin starts at 0, the first call sets the original mesh; with a speed of 0.1 the
        // target first appears after 0.1 seconds.
        InvokeRepeating("SwitchSkin", 0.0f, switchingSpeed);
        Invoke("Disable", switchingDuration);
    } else {
        SetMesh(targetSkin.Get());
    }
}

void SwitchSkins::SwitchSkin() {
    if (curSkin != 0) {
        SetMesh(targetSkin.Get());
        curSkin = 0;
    } else {
        SetMesh(originalMesh.Get());
        curSkin = 1;
    }
}

void SwitchSkins::Disable() {
    curSkin = 0;
    SetMesh(originalMesh.Get());
    // Disabling leads to OnDisable, which cancels the repeating SwitchSkin.
    SetEnabled(false);
}

void SwitchSkins::OnDisable() {
    CancelInvoke("SwitchSkin");
}

void SwitchSkins::SetMesh(Mesh* mesh) {
    if (SkinnedMeshRenderer* renderer = meshRenderer.Get()) renderer->SetSharedMesh(mesh);
}

}  // namespace nw
