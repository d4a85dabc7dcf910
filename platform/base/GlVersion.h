#pragma once
// The OpenGL version a driver reports, read from its version string, so the window and the
// renderer can refuse a context that is too old without linking an OpenGL loader.

namespace nw {

// A context's version and whether it is OpenGL ES rather than desktop OpenGL.
struct GlVersion {
    int major = 0;
    int minor = 0;
    bool embedded = false;

    // major * 10 + minor, as "33" for 3.3.
    int GetNumber() const { return major * 10 + minor; }
};

// Reads text as glGetString(GL_VERSION) gives it ("4.6 (Core Profile) Mesa 23.2" or
// "OpenGL ES 3.2 Mesa 23.2"); 0.0 when text is null or does not start with a version.
GlVersion ParseGlVersion(const char* text);

}  // namespace nw
