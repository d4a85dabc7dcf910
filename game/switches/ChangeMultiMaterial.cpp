/*
 * Replaces one entry in a mesh renderer's shared material list and leaves the other slots as they
 * were. The two one-argument methods fix the slot to 0 or 1 and pass through the same checks, so
 * an event that carries only a material can still pick a slot.
 */
#include "game/switches/ChangeMultiMaterial.h"

#include <fmt/format.h>

#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace nw {

void ChangeMultiMaterial::ChangeMaterial(int matIndex, Material* newMat) {
    MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer) {
        Log::Error(fmt::format("ChangeMultiMaterial on \"{}\" has no meshRenderer.",
                               GetEntity().GetPath()));
        return;
    }
    std::vector<Material*> materials = renderer->GetSharedMaterials();
    // With two materials the valid indices are 0 and 1; index 2 is logged and the renderer keeps
    // its list.
    if (matIndex < 0 || matIndex >= static_cast<int>(materials.size())) {
        Log::Error(fmt::format(
            "ChangeMultiMaterial on \"{}\": material slot {} is outside the {} "
            "slots of \"{}\".",
            GetEntity().GetPath(), matIndex, materials.size(), renderer->GetEntity().GetPath()));
        return;
    }
    materials[matIndex] = newMat;
    renderer->SetSharedMaterials(materials);
}

void ChangeMultiMaterial::ChangeMaterialOne(Material* mat) {
    ChangeMaterial(0, mat);
}

void ChangeMultiMaterial::ChangeMaterialTwo(Material* mat) {
    ChangeMaterial(1, mat);
}

}  // namespace nw
