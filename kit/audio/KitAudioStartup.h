#pragma once
// Hooks the audio kit's players into the engine's start-up.

namespace nw {

// Registers the kit/audio types, then phase two "SFXPlayer.Initialize" and
// "MusicPlayer.Initialize". Safe to call again (the start-up list keeps the first).
void RegisterKitAudioStartup();

}  // namespace nw
