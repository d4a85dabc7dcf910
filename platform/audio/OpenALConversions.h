#pragma once
// Internal to platform/audio: conversions between engine types and OpenAL's. Included only
// by .cpp files. OpenAL is right-handed with -Z forward; the engine has +Z forward, so Z
// flips on the way in.

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/base/Math.h"

namespace nw {

// An engine position or direction in OpenAL's axes.
inline std::array<ALfloat, 3> ToAL(const Vector3& v) {
    return {v.x, v.y, -v.z};
}

// Listener orientation ("at" then "up") in OpenAL's axes for an engine rotation.
inline std::array<ALfloat, 6> ToALOrientation(const Quaternion& rotation) {
    std::array<ALfloat, 3> at = ToAL(rotation * Vector3(0.0f, 0.0f, 1.0f));
    std::array<ALfloat, 3> up = ToAL(rotation * Vector3(0.0f, 1.0f, 0.0f));
    return {at[0], at[1], at[2], up[0], up[1], up[2]};
}

// Readable name of an AL or ALC error code for messages.
inline std::string ALErrorName(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
    return text;
}

}  // namespace nw
