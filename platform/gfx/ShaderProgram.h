#pragma once
// A linked OpenGL shader program (vertex + fragment stage).

#include <string>

namespace nw {

// Owns one GL program object; needs the context it was built in to be current.
class ShaderProgram {
public:
    ShaderProgram() = default;
    // Deletes the program.
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links the two GLSL stages; false with the compiler's log, prefixed by name,
    // on failure.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    // Makes the program current.
    void Use() const;
    // Location of a uniform, -1 when the program has none of that name.
    int GetUniform(const char* name) const;
    // The GL program name (0 before Build).
    unsigned int GetId() const { return program_; }

private:
    unsigned int program_ = 0;
};

}  // namespace nw
