#pragma once
// Registration of the audio kit's reflected types: the audio-source wrapper and its pool,
// the sound-effect records and the motion-to-sound component.

namespace nw {

// Registers every type of kit/audio (and the types they build on) with the type registry;
// later calls do nothing.
void RegisterKitAudioTypes();

}  // namespace nw
