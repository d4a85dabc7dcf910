/*
 * Holds the one table of OpenGL function pointers that the renderer calls through. gl::Load walks
 * a list pairing each OpenGL name with its slot in the table and fills the slots through the
 * caller's lookup; Gl() then hands the table out read-only. The table is shared by the whole
 * process, so a Load for a new context replaces the pointers for every caller. Load has to succeed
 * before anything is called through Gl(), since the slots start out null.
 */
#include "platform/gfx/GlFunctions.h"

#include "platform/base/SharedLibrary.h"

namespace nw {

namespace {

// Local to this file, so Load is its only writer and other code reaches it just through the const
// reference from Gl().
gl::Api api;

}  // namespace

bool gl::Load(void* (*lookup)(const char* name), std::string& error) {
    // A new function needs both a field in gl::Api and a row here: a field without a row stays
    // null and must not be called. The list itself lives only for this call, while the pointers it
    // helps to fill stay in the static table.
    const LibrarySymbol symbols[] = {
        {"glActiveTexture", SymbolSlot(api.ActiveTexture)},
        {"glAttachShader", SymbolSlot(api.AttachShader)},
        {"glBindBuffer", SymbolSlot(api.BindBuffer)},
        {"glBindTexture", SymbolSlot(api.BindTexture)},
        {"glBindVertexArray", SymbolSlot(api.BindVertexArray)},
        {"glBlendFuncSeparate", SymbolSlot(api.BlendFuncSeparate)},
        {"glBufferData", SymbolSlot(api.BufferData)},
        {"glClear", SymbolSlot(api.Clear)},
        {"glClearColor", SymbolSlot(api.ClearColor)},
        {"glClearDepth", SymbolSlot(api.ClearDepth)},
        {"glColorMask", SymbolSlot(api.ColorMask)},
        {"glCompileShader", SymbolSlot(api.CompileShader)},
        {"glCreateProgram", SymbolSlot(api.CreateProgram)},
        {"glCreateShader", SymbolSlot(api.CreateShader)},
        {"glCullFace", SymbolSlot(api.CullFace)},
        {"glDeleteBuffers", SymbolSlot(api.DeleteBuffers)},
        {"glDeleteProgram", SymbolSlot(api.DeleteProgram)},
        {"glDeleteShader", SymbolSlot(api.DeleteShader)},
        {"glDeleteTextures", SymbolSlot(api.DeleteTextures)},
        {"glDeleteVertexArrays", SymbolSlot(api.DeleteVertexArrays)},
        {"glDepthFunc", SymbolSlot(api.DepthFunc)},
        {"glDepthMask", SymbolSlot(api.DepthMask)},
        {"glDisable", SymbolSlot(api.Disable)},
        {"glDrawArrays", SymbolSlot(api.DrawArrays)},
        {"glDrawElements", SymbolSlot(api.DrawElements)},
        {"glEnable", SymbolSlot(api.Enable)},
        {"glEnableVertexAttribArray", SymbolSlot(api.EnableVertexAttribArray)},
        {"glFrontFace", SymbolSlot(api.FrontFace)},
        {"glGenBuffers", SymbolSlot(api.GenBuffers)},
        {"glGenTextures", SymbolSlot(api.GenTextures)},
        {"glGenVertexArrays", SymbolSlot(api.GenVertexArrays)},
        {"glGetProgramInfoLog", SymbolSlot(api.GetProgramInfoLog)},
        {"glGetProgramiv", SymbolSlot(api.GetProgramiv)},
        {"glGetShaderInfoLog", SymbolSlot(api.GetShaderInfoLog)},
        {"glGetShaderiv", SymbolSlot(api.GetShaderiv)},
        {"glGetString", SymbolSlot(api.GetString)},
        {"glGetUniformLocation", SymbolSlot(api.GetUniformLocation)},
        {"glLinkProgram", SymbolSlot(api.LinkProgram)},
        {"glPixelStorei", SymbolSlot(api.PixelStorei)},
        {"glReadPixels", SymbolSlot(api.ReadPixels)},
        {"glScissor", SymbolSlot(api.Scissor)},
        {"glShaderSource", SymbolSlot(api.ShaderSource)},
        {"glTexImage2D", SymbolSlot(api.TexImage2D)},
        {"glTexParameteri", SymbolSlot(api.TexParameteri)},
        {"glUniform1i", SymbolSlot(api.Uniform1i)},
        {"glUniform2f", SymbolSlot(api.Uniform2f)},
        {"glUniform3f", SymbolSlot(api.Uniform3f)},
        {"glUniform3fv", SymbolSlot(api.Uniform3fv)},
        {"glUniform4f", SymbolSlot(api.Uniform4f)},
        {"glUniform4fv", SymbolSlot(api.Uniform4fv)},
        {"glUniformMatrix3fv", SymbolSlot(api.UniformMatrix3fv)},
        {"glUniformMatrix4fv", SymbolSlot(api.UniformMatrix4fv)},
        {"glUseProgram", SymbolSlot(api.UseProgram)},
        {"glVertexAttribPointer", SymbolSlot(api.VertexAttribPointer)},
        {"glViewport", SymbolSlot(api.Viewport)},
    };
    for (const LibrarySymbol& symbol : symbols) {
        *symbol.slot = lookup(symbol.name);
        // Stops at the first miss. Rows before it already hold the new pointers and rows after it
        // keep their earlier values, so the table must not be used after a failed Load.
        if (*symbol.slot == nullptr) {
            error = std::string("OpenGL lacks ") + symbol.name;
            return false;
        }
    }
    return true;
}

// The reference is to the live table, so a caller that keeps it also sees the pointers of a later
// Load.
const gl::Api& Gl() {
    return api;
}

}  // namespace nw
