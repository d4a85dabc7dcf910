#pragma once
// Added at run time to a character's ragdoll: makes its skinned mesh alternate between its own
// mesh and a target mesh for a while and then show its own mesh again, or, with a switching
// speed of 0 or less, wear the target mesh for good.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Mesh;
class SkinnedMeshRenderer;

class SwitchSkins : public Component {
public:
    // The settings of one switching, set in the level data of the users.
    struct SwitchSkinsData {
        // The mesh to switch to.
        Ref<Mesh> targetSkin;
        // Seconds between two switches; 0 or less switches once and for good.
        float switchingSpeed = 0.0f;
        // Seconds the alternation lasts.
        float switchingDuration = 0.0f;
    };

    // The mesh to switch to.
    Ref<Mesh> targetSkin;
    // Seconds between two switches; 0 or less switches once and for good.
    float switchingSpeed = 0.0f;
    // Seconds the alternation lasts.
    float switchingDuration = 0.0f;
    // The renderer's mesh when Initialize ran.
    Ref<Mesh> originalMesh;
    // 1 while originalMesh was the last mesh set by the alternation, otherwise 0.
    int curSkin = 0;
    // The skinned mesh renderer on the same entity.
    Ref<SkinnedMeshRenderer> meshRenderer;

    // Takes data's values and the renderer's current mesh, then either starts the
    // alternation (SwitchSkin now and every switchingSpeed seconds, Disable after
    // switchingDuration) or sets the target mesh for good. Logs an error and does nothing
    // without a skinned mesh renderer on the entity.
    void Initialize(const SwitchSkinsData& data);
    // Shows the target mesh when curSkin is not 0, otherwise the original mesh.
    void SwitchSkin();
    // Ends the alternation on the original mesh and disables the component.
    void Disable();

    void OnDisable() override;

private:
    void SetMesh(Mesh* mesh);
};

}  // namespace nw
