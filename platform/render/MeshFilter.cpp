#include "platform/render/MeshFilter.h"

namespace nw {

Mesh* MeshFilter::GetSharedMesh() const {
    if (Mesh* m = mesh_.Get()) return m;
    return Mesh::GetSharedPrimitive(primitive_);
}

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    mesh_ = mesh;
    primitive_ = PrimitiveMesh::None;
}

void MeshFilter::SetPrimitive(PrimitiveMesh kind) {
    mesh_.Reset();
    primitive_ = kind;
}

}  // namespace nw
