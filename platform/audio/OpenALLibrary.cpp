/*
 * Resolves the OpenAL functions from the shared library at run time into one table for the whole
 * process. The first Load call opens the library and its outcome is kept, so later calls repeat
 * that outcome without trying again. Get returns the same table unchecked, so its pointers are
 * usable only after a Load that returned non-null.
 */
#include "platform/audio/OpenALLibrary.h"

#include "platform/base/SharedLibrary.h"

namespace nw::openal {

namespace {

Api api;

// A function added to Api needs a row here too; without one its pointer stays null and calling it
// would crash.
bool Open(std::string& error) {
    const LibrarySymbol symbols[] = {
        {"alBufferData", SymbolSlot(api.BufferData)},
        {"alDeleteBuffers", SymbolSlot(api.DeleteBuffers)},
        {"alDeleteSources", SymbolSlot(api.DeleteSources)},
        {"alDistanceModel", SymbolSlot(api.DistanceModel)},
        {"alGenBuffers", SymbolSlot(api.GenBuffers)},
        {"alGenSources", SymbolSlot(api.GenSources)},
        {"alGetError", SymbolSlot(api.GetError)},
        {"alGetSourcef", SymbolSlot(api.GetSourcef)},
        {"alGetSourcei", SymbolSlot(api.GetSourcei)},
        {"alListenerf", SymbolSlot(api.Listenerf)},
        {"alListenerfv", SymbolSlot(api.Listenerfv)},
        {"alSourcePause", SymbolSlot(api.SourcePause)},
        {"alSourcePlay", SymbolSlot(api.SourcePlay)},
        {"alSourceRewind", SymbolSlot(api.SourceRewind)},
        {"alSourceStop", SymbolSlot(api.SourceStop)},
        {"alSourcef", SymbolSlot(api.Sourcef)},
        {"alSourcefv", SymbolSlot(api.Sourcefv)},
        {"alSourcei", SymbolSlot(api.Sourcei)},
        {"alcCloseDevice", SymbolSlot(api.cCloseDevice)},
        {"alcCreateContext", SymbolSlot(api.cCreateContext)},
        {"alcDestroyContext", SymbolSlot(api.cDestroyContext)},
        {"alcGetCurrentContext", SymbolSlot(api.cGetCurrentContext)},
        {"alcGetError", SymbolSlot(api.cGetError)},
        {"alcGetProcAddress", SymbolSlot(api.cGetProcAddress)},
        {"alcGetString", SymbolSlot(api.cGetString)},
        {"alcIsExtensionPresent", SymbolSlot(api.cIsExtensionPresent)},
        {"alcMakeContextCurrent", SymbolSlot(api.cMakeContextCurrent)},
        {"alcOpenDevice", SymbolSlot(api.cOpenDevice)},
    };
    // The library stays open for the life of the process: its devices may outlive Load.
    return OpenSharedLibrary("libopenal.so.1", "OpenAL", symbols, error);
}

}  // namespace

const Api* Load(std::string& error) {
    static std::string loadError;
    // Runs Open on the first call only, even when threads race to it. A failure sticks as well: a
    // second call returns null with the reason stored in loadError.
    static const bool loaded = Open(loadError);
    if (!loaded) {
        error = loadError;
        return nullptr;
    }
    return &api;
}

const Api& Get() {
    return api;
}

}  // namespace nw::openal
