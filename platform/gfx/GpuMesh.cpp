/*
 * Turns a Mesh into one vertex array with a vertex buffer and an index buffer, and draws it.
 * Upload creates the GL objects on first use, interleaves positions with normals in a scratch
 * vector and sends both buffers. Bind and Draw then work from the GPU copy alone, so a changed
 * mesh shows only after another Upload.
 */
#include "platform/gfx/GpuMesh.h"

#include "platform/gfx/GlFunctions.h"
#include "platform/render/Mesh.h"

namespace nw {

namespace {

// Area-weighted vertex normals, for meshes built in code without normals.
void ComputeNormals(const Mesh& mesh, std::vector<Vector3>& out) {
    const std::vector<Vector3>& vertices = mesh.GetVertices();
    const std::vector<int>& triangles = mesh.GetTriangles();
    out.assign(vertices.size(), Vector3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // The cross product is as long as twice the triangle's area, so summing it unnormalised
        // gives large faces more weight. Corners (0,0,0), (1,0,0), (0,1,0) add (0,0,1) to each of
        // the three vertices.
        const Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        out[a] += face;
        out[b] += face;
        out[c] += face;
    }
    for (Vector3& n : out) n = Normalized(n);
}

}  // namespace

// Handles are zero until the first Upload, so a mesh that was never uploaded makes no GL call
// here.
GpuMesh::~GpuMesh() {
    if (indexBuffer_ != 0) Gl().DeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_ != 0) Gl().DeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_ != 0) Gl().DeleteVertexArrays(1, &vertexArray_);
}

void GpuMesh::Upload(const Mesh& mesh, std::vector<float>& vertexScratch,
                     std::vector<Vector3>& normalScratch) {
    if (vertexArray_ == 0) {
        Gl().GenVertexArrays(1, &vertexArray_);
        Gl().GenBuffers(1, &vertexBuffer_);
        Gl().GenBuffers(1, &indexBuffer_);
        Gl().BindVertexArray(vertexArray_);
        Gl().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        Gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        // Six floats make 24 bytes per vertex: the position at byte 0, the normal at byte 12.
        const GLsizei stride = 6 * sizeof(float);
        Gl().EnableVertexAttribArray(0);
        Gl().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        Gl().EnableVertexAttribArray(1);
        Gl().VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(3 * sizeof(float)));
    } else {
        Gl().BindVertexArray(vertexArray_);
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the latter is bound again before BufferData.
        Gl().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    }

    const std::vector<Vector3>& vertices = mesh.GetVertices();
    const std::vector<Vector3>* normals = &mesh.GetNormals();
    if (normals->size() != vertices.size()) {
        ComputeNormals(mesh, normalScratch);
        normals = &normalScratch;
    }
    vertexScratch.resize(vertices.size() * 6);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        float* v = &vertexScratch[i * 6];
        v[0] = vertices[i].x;
        v[1] = vertices[i].y;
        v[2] = vertices[i].z;
        v[3] = (*normals)[i].x;
        v[4] = (*normals)[i].y;
        v[5] = (*normals)[i].z;
    }
    // Fresh storage each time lets the driver keep drawing from the old copy meanwhile.
    Gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(float)),
                    vertexScratch.data(), GL_DYNAMIC_DRAW);
    // Triangle indices are validated non-negative ints, so they pass as unsigned as they are.
    const std::vector<int>& triangles = mesh.GetTriangles();
    static_assert(sizeof(int) == sizeof(GLuint));
    Gl().BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(triangles.size() * sizeof(int)), triangles.data(),
                    GL_DYNAMIC_DRAW);
    indexCount_ = static_cast<int>(triangles.size());
    // Unbinding keeps later index buffer bindings from changing this vertex array.
    Gl().BindVertexArray(0);
}

void GpuMesh::Bind() const {
    Gl().BindVertexArray(vertexArray_);
}

void GpuMesh::Draw() const {
    // The null pointer means offset zero in the index buffer of the bound vertex array.
    if (indexCount_ > 0) Gl().DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace nw
