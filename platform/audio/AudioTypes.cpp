/*
 * Makes the audio classes known to the reflection registry and attaches audio to an engine.
 * InstallAudio registers the types first and then adds the subsystem and the .wav loader, so one
 * call sets up an engine, while RegisterAudioTypes can also be called alone when just the types
 * are needed.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeBuilder.h"

namespace nw {

void RegisterAudioTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a nested call returns at once. The flag belongs to the
    // process, not to an engine, so installing audio on a second engine registers nothing again.
    done = true;
    RegisterCoreTypes();
    RegisterType<AudioClip, Asset>("AudioClip");
    RegisterType<AudioSource, Component>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("mute", &AudioSource::mute_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("spatialBlend", &AudioSource::spatialBlend_)
        .Field("minDistance", &AudioSource::minDistance_)
        .Field("maxDistance", &AudioSource::maxDistance_)
        .Op("Play", &AudioSource::Play)
        .Op("PlayDelayed", &AudioSource::PlayDelayed)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("SetVolume", &AudioSource::SetVolume)
        .Op("SetPitch", &AudioSource::SetPitch)
        .Op("SetLoop", &AudioSource::SetLoop)
        .Op("SetMute", &AudioSource::SetMute);
    RegisterType<AudioListener, Component>("AudioListener");
}

AudioSubsystem& InstallAudio(Engine& engine, std::unique_ptr<AudioDevice> device) {
    RegisterAudioTypes();
    // Returning here also skips AddWavLoader, so repeated calls do not add the loader twice. The
    // unused device is destroyed with the parameter.
    if (AudioSubsystem* existing = engine.GetSubsystem<AudioSubsystem>()) {
        Log::Warning("InstallAudio: the engine already has audio; the new device is not used");
        return *existing;
    }
    auto& audio = engine.AddSubsystem(std::make_unique<AudioSubsystem>(std::move(device)));
    AudioClip::AddWavLoader(engine.GetResources());
    return audio;
}

}  // namespace nw
