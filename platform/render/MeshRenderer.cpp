/*
 * Finds the mesh to draw by looking up the entity's MeshFilter on each call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Entity.h"
#include "platform/render/MeshFilter.h"

namespace nw {

Mesh* MeshRenderer::GetMesh() const {
    MeshFilter* filter = GetEntity().GetComponent<MeshFilter>();
    return filter ? filter->GetSharedMesh() : nullptr;
}

}  // namespace nw
