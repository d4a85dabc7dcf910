#include "platform/audio/OpenALLibrary.h"

#include <dlfcn.h>

namespace nw::openal {

namespace {

Api api;

struct Entry {
    const char* name;
    void** slot;
};

template <typename F>
void** Slot(F& function) {
    return reinterpret_cast<void**>(&function);
}

bool Resolve(void* library, std::string& error) {
    const Entry entries[] = {
        {"alBufferData", Slot(api.BufferData)},
        {"alDeleteBuffers", Slot(api.DeleteBuffers)},
        {"alDeleteSources", Slot(api.DeleteSources)},
        {"alDistanceModel", Slot(api.DistanceModel)},
        {"alGenBuffers", Slot(api.GenBuffers)},
        {"alGenSources", Slot(api.GenSources)},
        {"alGetError", Slot(api.GetError)},
        {"alGetSourcef", Slot(api.GetSourcef)},
        {"alGetSourcei", Slot(api.GetSourcei)},
        {"alListenerf", Slot(api.Listenerf)},
        {"alListenerfv", Slot(api.Listenerfv)},
        {"alSourcePause", Slot(api.SourcePause)},
        {"alSourcePlay", Slot(api.SourcePlay)},
        {"alSourceRewind", Slot(api.SourceRewind)},
        {"alSourceStop", Slot(api.SourceStop)},
        {"alSourcef", Slot(api.Sourcef)},
        {"alSourcefv", Slot(api.Sourcefv)},
        {"alSourcei", Slot(api.Sourcei)},
        {"alcCloseDevice", Slot(api.cCloseDevice)},
        {"alcCreateContext", Slot(api.cCreateContext)},
        {"alcDestroyContext", Slot(api.cDestroyContext)},
        {"alcGetCurrentContext", Slot(api.cGetCurrentContext)},
        {"alcGetError", Slot(api.cGetError)},
        {"alcGetProcAddress", Slot(api.cGetProcAddress)},
        {"alcGetString", Slot(api.cGetString)},
        {"alcIsExtensionPresent", Slot(api.cIsExtensionPresent)},
        {"alcMakeContextCurrent", Slot(api.cMakeContextCurrent)},
        {"alcOpenDevice", Slot(api.cOpenDevice)},
    };
    for (const Entry& entry : entries) {
        *entry.slot = dlsym(library, entry.name);
        if (*entry.slot == nullptr) {
            error = std::string("OpenAL lacks ") + entry.name;
            return false;
        }
    }
    return true;
}

}  // namespace

const Api* Load(std::string& error) {
    static std::string loadError;
    static const bool loaded = [] {
        void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = dlerror();
            loadError = std::string("OpenAL could not be loaded: ") + (reason ? reason : "unknown");
            return false;
        }
        // The library stays open for the life of the process: its devices may outlive Load.
        return Resolve(library, loadError);
    }();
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
