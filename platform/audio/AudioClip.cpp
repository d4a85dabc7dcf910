#include "platform/audio/AudioClip.h"

#include <filesystem>

#include "platform/audio/AudioTypes.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

AudioClip::AudioClip(std::shared_ptr<const AudioClipData> data, std::string name)
    : data_(std::move(data)), name_(std::move(name)) {
    // Level data checks the type of referenced assets, so clips made in code and by the
    // loader carry their registered type like JSON assets do.
    RegisterAudioTypes();
    SetTypeInfo(TypeRegistry::Get().Find<AudioClip>());
}

void AudioClip::AddWavLoader(Resources& resources) {
    resources.AddLoader(
        ".wav", [](const std::string& file, std::string& error) -> std::unique_ptr<Asset> {
            std::optional<AudioClipData> data = AudioClipData::LoadWav(file, &error);
            if (!data) return nullptr;
            auto shared = std::make_shared<const AudioClipData>(std::move(*data));
            return std::make_unique<AudioClip>(std::move(shared),
                                               std::filesystem::path(file).stem().string());
        });
}

}  // namespace nw
