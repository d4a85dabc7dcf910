#include "platform/base/GlVersion.h"

#include <cstring>

namespace nw {

namespace {

// Reads the digits at text into value; false when there are none.
bool ReadNumber(const char*& text, int& value) {
    if (*text < '0' || *text > '9') return false;
    value = 0;
    while (*text >= '0' && *text <= '9' && value < 1000) value = value * 10 + (*text++ - '0');
    return true;
}

}  // namespace

GlVersion ParseGlVersion(const char* text) {
    GlVersion version;
    if (text == nullptr) return version;
    constexpr const char* kEmbeddedPrefix = "OpenGL ES";
    const bool embedded = std::strncmp(text, kEmbeddedPrefix, std::strlen(kEmbeddedPrefix)) == 0;
    if (embedded) {
        text += std::strlen(kEmbeddedPrefix);
        // "OpenGL ES-CM 1.1" and "OpenGL ES 2.0" both name the version after the first space.
        while (*text != '\0' && *text != ' ') ++text;
        while (*text == ' ') ++text;
    }
    int major = 0;
    int minor = 0;
    if (!ReadNumber(text, major) || *text++ != '.' || !ReadNumber(text, minor)) return version;
    version.major = major;
    version.minor = minor;
    version.embedded = embedded;
    return version;
}

}  // namespace nw
