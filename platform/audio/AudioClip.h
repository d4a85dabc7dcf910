#pragma once
// A sound asset: shared PCM data with a name. Clips under assets/resources load from .wav
// files once AddWavLoader has been called; level data refers to them as
// {"asset": "audio/shot"}.

#include <memory>
#include <string>

#include "platform/audio/AudioClipData.h"
#include "platform/core/Asset.h"

namespace nw {

class Resources;

class AudioClip final : public Asset {
public:
    // A clip over data (null gives an empty clip of length 0) called name. The caller owns
    // clips made in code; loaded clips belong to the resource set.
    AudioClip(std::shared_ptr<const AudioClipData> data, std::string name);

    // Lets resources load ".wav" files as AudioClips named after the file ("shot").
    static void AddWavLoader(Resources& resources);

    // Name of the clip: the file name without folder and extension for loaded clips.
    const std::string& GetName() const { return name_; }
    // Duration in seconds at pitch 1; 0 for an empty clip.
    float GetLength() const { return data_ ? data_->GetLength() : 0.0f; }
    // 1 (mono) or 2 (stereo); 0 for an empty clip.
    int GetChannels() const { return data_ ? data_->GetChannels() : 0; }
    // Frames per second; 0 for an empty clip.
    int GetFrequency() const { return data_ ? data_->GetSampleRate() : 0; }
    // The sample data handed to device voices; null for an empty clip.
    const std::shared_ptr<const AudioClipData>& GetData() const { return data_; }

private:
    std::shared_ptr<const AudioClipData> data_;
    std::string name_;
};

}  // namespace nw
