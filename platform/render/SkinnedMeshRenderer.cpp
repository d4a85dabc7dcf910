/*
 * Chooses the mesh to draw: an assigned one first, otherwise the shared primitive.
 */
#include "platform/render/SkinnedMeshRenderer.h"

namespace nw {

Mesh* SkinnedMeshRenderer::GetSharedMesh() const {
    if (Mesh* m = sharedMesh_.Get()) return m;
    return Mesh::GetSharedPrimitive(primitive_);
}

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh) {
    sharedMesh_ = mesh;
    // Without this, SetSharedMesh(nullptr) would fall back to the primitive.
    primitive_ = PrimitiveMesh::None;
}

}  // namespace nw
