#pragma once
// GPU copies of the meshes that renderers draw, kept by mesh identity and version.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/gfx/GpuMesh.h"

namespace nw {

class Mesh;

// Uploads a mesh the first time it is drawn and again whenever its version changes (meshes
// rebuilt at run time, such as vision cones); copies of meshes no longer drawn are freed.
class MeshCache {
public:
    // The GPU copy of mesh, uploaded now when new or changed; frame is the drawing frame.
    const GpuMesh& Get(const Mesh& mesh, std::uint64_t frame);
    // Frees the copies not drawn during the last frames (their meshes may be gone).
    void Collect(std::uint64_t frame);

private:
    struct Entry {
        std::unique_ptr<GpuMesh> gpu;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    // Keyed by the mesh's instance id, which no other object of the run shares.
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<float> vertexScratch_;
    std::vector<Vector3> normalScratch_;
};

}  // namespace nw
