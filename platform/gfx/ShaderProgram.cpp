/*
 * Compiles a vertex and a fragment shader, links them into a program and owns the result. Build
 * does all the work and reports failures with the GL log; Use and GetUniform then act on the
 * program it stored.
 */
#include "platform/gfx/ShaderProgram.h"

#include "platform/gfx/GlFunctions.h"

namespace nw {

namespace {

std::string GetShaderLog(GLuint shader) {
    GLint length = 0;
    Gl().GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero, and a missing log still gets one byte.
    // Returning through c_str() below drops the zeros at the end.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    Gl().GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.c_str();
}

std::string GetProgramLog(GLuint program) {
    GLint length = 0;
    Gl().GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    Gl().GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.c_str();
}

// Returns 0 on failure, which is never a valid shader name, with error set and the shader deleted.
GLuint Compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
    GLuint shader = Gl().CreateShader(stage);
    Gl().ShaderSource(shader, 1, &source, nullptr);
    Gl().CompileShader(shader);
    GLint ok = GL_FALSE;
    Gl().GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                " does not compile: " + GetShaderLog(shader);
        Gl().DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) Gl().DeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource,
                          const char* fragmentSource, std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (vertex == 0) return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (fragment == 0) {
        // The vertex stage has already compiled and would leak without this.
        Gl().DeleteShader(vertex);
        return false;
    }
    GLuint program = Gl().CreateProgram();
    Gl().AttachShader(program, vertex);
    Gl().AttachShader(program, fragment);
    Gl().LinkProgram(program);
    // The program keeps the compiled stages alive as long as it needs them.
    Gl().DeleteShader(vertex);
    Gl().DeleteShader(fragment);
    GLint ok = GL_FALSE;
    Gl().GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader " + name + " does not link: " + GetProgramLog(program);
        Gl().DeleteProgram(program);
        return false;
    }
    // The old program goes only after the new one has linked, so a failed rebuild leaves it
    // usable. Uniform locations belong to one program and must be fetched again after a rebuild.
    if (program_ != 0) Gl().DeleteProgram(program_);
    program_ = program;
    return true;
}

void ShaderProgram::Use() const {
    Gl().UseProgram(program_);
}

// Gives -1 for a name the linked program does not use; OpenGL silently ignores values set at that
// location.
int ShaderProgram::GetUniform(const char* name) const {
    return Gl().GetUniformLocation(program_, name);
}

}  // namespace nw
