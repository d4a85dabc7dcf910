#pragma once
// A vertex array with one buffer of float vertices, filled anew and drawn each frame.

#include <initializer_list>
#include <vector>

namespace nw {

class VertexStream {
public:
    // Deletes the GL objects.
    ~VertexStream();
    // Makes the array and buffer for vertices whose float attributes, at locations 0, 1, ...,
    // have the given sizes; needs a current context.
    void Initialize(std::initializer_list<int> attributeSizes);
    // Floats in one vertex.
    int GetFloatsPerVertex() const { return floatsPerVertex_; }
    // Uploads vertices and draws them as primitives of mode (GL_TRIANGLES, GL_LINES) with
    // the current program and state.
    void Draw(unsigned int mode, const std::vector<float>& vertices) const;

private:
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    int floatsPerVertex_ = 0;
};

}  // namespace nw
