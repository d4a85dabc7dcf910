#pragma once
// A mesh in GPU memory: interleaved positions and normals plus triangle indices.

#include <vector>

#include "platform/base/Math.h"

namespace nw {

class Mesh;

// One vertex array with its buffers; needs the context it was made in to be current.
class GpuMesh {
public:
    GpuMesh() = default;
    // Deletes the GL objects.
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Copies the mesh's vertices and triangles to the GPU, replacing what was there. Missing
    // normals are computed from the triangles. Scratch vectors are reused between calls.
    void Upload(const Mesh& mesh, std::vector<float>& vertexScratch,
                std::vector<Vector3>& normalScratch);
    // Binds the vertex array (the next Draw needs it bound).
    void Bind() const;
    // Draws every triangle; the vertex array must be bound.
    void Draw() const;
    // Number of indices uploaded (three per triangle).
    int GetIndexCount() const { return indexCount_; }

private:
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    unsigned int indexBuffer_ = 0;
    int indexCount_ = 0;
};

}  // namespace nw
