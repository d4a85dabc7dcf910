/*
 * Checks each value before storing it: a refused value leaves the old one in place, and the bool
 * result tells a device whether there is a change to pass on to its mixer.
 */
#include "platform/audio/AudioVoiceSettings.h"

#include <cmath>
#include <string>

#include "platform/base/Log.h"

namespace nw {

bool AudioVoiceSettings::SetVolume(float value) {
    if (!std::isfinite(value)) return false;
    volume = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return true;
}

bool AudioVoiceSettings::SetPitch(float value) {
    if (!std::isfinite(value) || value <= 0.0f) {
        Log::Warning("audio: ignored pitch " + std::to_string(value) + " (must be above 0)");
        return false;
    }
    pitch = value;
    return true;
}

bool AudioVoiceSettings::SetDistanceRange(float min, float max) {
    // Equal limits such as 5..5 are accepted; 0..10 and 10..5 are refused, and then both old
    // limits stay, so the pair changes together or not at all.
    if (!std::isfinite(min) || !std::isfinite(max) || min <= 0.0f || max < min) {
        Log::Warning("audio: ignored distance range " + std::to_string(min) + ".." +
                     std::to_string(max) + " (needs 0 < min <= max)");
        return false;
    }
    minDistance = min;
    maxDistance = max;
    return true;
}

bool AudioVoiceSettings::SetPosition(const Vector3& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        return false;
    }
    position = value;
    return true;
}

}  // namespace nw
