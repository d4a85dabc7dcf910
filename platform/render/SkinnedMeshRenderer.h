#pragma once
// Draws its own mesh (a character's body) with its materials; skins swap the mesh at run
// time. Level data: "sharedMesh": {"asset": "..."} or "primitive": "Capsule".

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Renderer.h"

namespace nw {

class SkinnedMeshRenderer : public Renderer {
public:
    // The mesh set, else the shared primitive named, else nullptr.
    Mesh* GetSharedMesh() const;
    // Uses mesh from now on (nullptr for none); the renderer does not own it.
    void SetSharedMesh(Mesh* mesh);
    Mesh* GetMesh() const override { return GetSharedMesh(); }

private:
    friend void RegisterRenderTypes();

    Ref<Mesh> sharedMesh_;
    PrimitiveMesh primitive_ = PrimitiveMesh::None;
};

}  // namespace nw
