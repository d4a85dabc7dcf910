#pragma once
// Registration of the audio model: its types for level data, and the subsystem plus the
// .wav loader for an engine.

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace nw {

class AudioSubsystem;
class Engine;

// Registers AudioClip, AudioSource and AudioListener (with their fields and operations)
// with the reflection registry. Safe to call more than once.
void RegisterAudioTypes();

// Registers the types, adds an AudioSubsystem over device (null means headless) to engine
// and lets its resources load .wav clips. Returns the subsystem. When engine already has
// one, a warning is logged, device is discarded and the existing subsystem returned.
AudioSubsystem& InstallAudio(Engine& engine, std::unique_ptr<AudioDevice> device = nullptr);

}  // namespace nw
