#pragma once
// Draws the mesh of the MeshFilter on the same entity with its materials.

#include "platform/render/Renderer.h"

namespace nw {

class MeshRenderer : public Renderer {
public:
    // The shared mesh of the entity's MeshFilter, or nullptr without one.
    Mesh* GetMesh() const override;
};

}  // namespace nw
