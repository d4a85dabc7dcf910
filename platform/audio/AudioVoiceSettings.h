#pragma once
// The adjustable properties of one voice, shared by the audio devices so that both check
// their inputs the same way.

#include "platform/base/Math.h"

namespace nw {

struct AudioVoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool spatial = false;
    Vector3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Gain actually sent to the mixer: 0 while muted, the volume otherwise.
    float GetGain() const { return mute ? 0.0f : volume; }
    // Stores volume clamped to 0..1; false (nothing changed) when it is not finite.
    bool SetVolume(float value);
    // Stores a finite pitch > 0; otherwise logs a warning and returns false.
    bool SetPitch(float value);
    // Stores a range with 0 < min <= max (both finite); otherwise warns and returns false.
    bool SetDistanceRange(float min, float max);
    // Stores a finite position; false otherwise.
    bool SetPosition(const Vector3& value);
};

}  // namespace nw
