#pragma once
// Registers the rendering model's types (Mesh, Material, MeshFilter, MeshRenderer,
// SkinnedMeshRenderer, Light, Camera, ParticleSystem and their enums) with the reflection
// registry. Safe to call more than once.

namespace nw {

void RegisterRenderTypes();

}  // namespace nw
