#pragma once
// Swaps one material slot of a mesh renderer, keeping the others (switch bulbs, level scripts).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Material;
class MeshRenderer;

class ChangeMultiMaterial : public Component {
public:
    // Puts newMat in slot matIndex of meshRenderer's materials and assigns the whole list back.
    // A missing renderer or a slot outside its list is logged and changes nothing.
    void ChangeMaterial(int matIndex, Material* newMat);
    // ChangeMaterial(0, mat).
    void ChangeMaterialOne(Material* mat);
    // ChangeMaterial(1, mat).
    void ChangeMaterialTwo(Material* mat);

    // The renderer whose slots change.
    MeshRenderer* GetMeshRenderer() const { return meshRenderer.Get(); }

private:
    friend void RegisterGameSwitchesTypes();

    Ref<MeshRenderer> meshRenderer;
};

}  // namespace nw
