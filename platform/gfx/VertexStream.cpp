#include "platform/gfx/VertexStream.h"

#include <epoxy/gl.h>

namespace nw {

VertexStream::~VertexStream() {
    if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
}

void VertexStream::Initialize(std::initializer_list<int> attributeSizes) {
    floatsPerVertex_ = 0;
    for (int size : attributeSizes) floatsPerVertex_ += size;
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = floatsPerVertex_ * static_cast<GLsizei>(sizeof(float));
    GLuint location = 0;
    int offset = 0;
    for (int size : attributeSizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        ++location;
        offset += size;
    }
    glBindVertexArray(0);
}

void VertexStream::Draw(unsigned int mode, const std::vector<float>& vertices) const {
    if (vertices.empty() || floatsPerVertex_ == 0) return;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()) / floatsPerVertex_);
    glBindVertexArray(0);
}

}  // namespace nw
