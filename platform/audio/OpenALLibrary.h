#pragma once
// Internal to platform/audio: OpenAL Soft, opened the first time a sound device is asked for.
// A silent headless run never opens one, so it never loads OpenAL and the sound-server
// libraries behind it.

#include <string>

#include <AL/al.h>
#include <AL/alc.h>

namespace nw::openal {

// The OpenAL functions the device uses, resolved from the library at run time. Names drop
// the "al" prefix; context functions keep a "c" ("alcOpenDevice" is cOpenDevice).
struct Api {
    decltype(&::alBufferData) BufferData = nullptr;
    decltype(&::alDeleteBuffers) DeleteBuffers = nullptr;
    decltype(&::alDeleteSources) DeleteSources = nullptr;
    decltype(&::alDistanceModel) DistanceModel = nullptr;
    decltype(&::alGenBuffers) GenBuffers = nullptr;
    decltype(&::alGenSources) GenSources = nullptr;
    decltype(&::alGetError) GetError = nullptr;
    decltype(&::alGetSourcef) GetSourcef = nullptr;
    decltype(&::alGetSourcei) GetSourcei = nullptr;
    decltype(&::alListenerf) Listenerf = nullptr;
    decltype(&::alListenerfv) Listenerfv = nullptr;
    decltype(&::alSourcePause) SourcePause = nullptr;
    decltype(&::alSourcePlay) SourcePlay = nullptr;
    decltype(&::alSourceRewind) SourceRewind = nullptr;
    decltype(&::alSourceStop) SourceStop = nullptr;
    decltype(&::alSourcef) Sourcef = nullptr;
    decltype(&::alSourcefv) Sourcefv = nullptr;
    decltype(&::alSourcei) Sourcei = nullptr;
    decltype(&::alcCloseDevice) cCloseDevice = nullptr;
    decltype(&::alcCreateContext) cCreateContext = nullptr;
    decltype(&::alcDestroyContext) cDestroyContext = nullptr;
    decltype(&::alcGetCurrentContext) cGetCurrentContext = nullptr;
    decltype(&::alcGetError) cGetError = nullptr;
    decltype(&::alcGetProcAddress) cGetProcAddress = nullptr;
    decltype(&::alcGetString) cGetString = nullptr;
    decltype(&::alcIsExtensionPresent) cIsExtensionPresent = nullptr;
    decltype(&::alcMakeContextCurrent) cMakeContextCurrent = nullptr;
    decltype(&::alcOpenDevice) cOpenDevice = nullptr;
};

// Opens OpenAL once and returns its functions; null with a one-line reason when the library
// or one of the functions is missing.
const Api* Load(std::string& error);
// The functions once Load has succeeded.
const Api& Get();

}  // namespace nw::openal
