#pragma once
// Holds the mesh that a MeshRenderer on the same entity draws: a built-in primitive named
// in data ({"primitive": "Cube"}), a mesh asset ({"mesh": {"asset": "..."}}) or a mesh set
// from code. The filter does not own the mesh; a mesh that goes reads as none.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveMesh.h"

namespace nw {

class MeshFilter : public Component {
public:
    // The mesh set, else the shared primitive named, else nullptr.
    Mesh* GetSharedMesh() const;
    // Uses mesh from now on (nullptr for none); the primitive named in data is dropped.
    void SetSharedMesh(Mesh* mesh);
    // Primitive named in data (None when a mesh was set).
    PrimitiveMesh GetPrimitive() const { return primitive_; }
    // Uses the shared primitive kind from now on.
    void SetPrimitive(PrimitiveMesh kind);

private:
    friend void RegisterRenderTypes();

    Ref<Mesh> mesh_;
    PrimitiveMesh primitive_ = PrimitiveMesh::None;
};

}  // namespace nw
