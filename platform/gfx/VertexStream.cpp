/*
 * Draws float vertices that the caller passes in anew for each call. Initialize fixes the layout;
 * Draw then replaces the buffer's contents and issues one draw call, leaving program, blending and
 * depth to the caller.
 */
#include "platform/gfx/VertexStream.h"

#include "platform/gfx/GlFunctions.h"

namespace nw {

VertexStream::~VertexStream() {
    if (vertexBuffer_ != 0) Gl().DeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_ != 0) Gl().DeleteVertexArrays(1, &vertexArray_);
}

// Attributes are packed one after another: sizes {3, 4} give 7 floats, a stride of 28 bytes and
// the second attribute at byte 12.
void VertexStream::Initialize(std::initializer_list<int> attributeSizes) {
    floatsPerVertex_ = 0;
    for (int size : attributeSizes) floatsPerVertex_ += size;
    Gl().GenVertexArrays(1, &vertexArray_);
    Gl().GenBuffers(1, &vertexBuffer_);
    Gl().BindVertexArray(vertexArray_);
    Gl().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = floatsPerVertex_ * static_cast<GLsizei>(sizeof(float));
    GLuint location = 0;
    int offset = 0;
    for (int size : attributeSizes) {
        Gl().EnableVertexAttribArray(location);
        Gl().VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offset * sizeof(float)));
        ++location;
        offset += size;
    }
    Gl().BindVertexArray(0);
}

void VertexStream::Draw(unsigned int mode, const std::vector<float>& vertices) const {
    // Before Initialize the vertex size is 0, which would divide by zero below.
    if (vertices.empty() || floatsPerVertex_ == 0) return;
    Gl().BindVertexArray(vertexArray_);
    Gl().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    Gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                    vertices.data(), GL_STREAM_DRAW);
    // The division rounds down, so floats beyond the last whole vertex aren't drawn.
    Gl().DrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()) / floatsPerVertex_);
    Gl().BindVertexArray(0);
}

}  // namespace nw
