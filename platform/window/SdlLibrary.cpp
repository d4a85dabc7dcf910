#include "platform/window/SdlLibrary.h"

#include <dlfcn.h>

namespace nw::sdl {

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
        {"SDL_GetError", Slot(api.GetError)},
        {"SDL_SetHint", Slot(api.SetHint)},
        {"SDL_InitSubSystem", Slot(api.InitSubSystem)},
        {"SDL_QuitSubSystem", Slot(api.QuitSubSystem)},
        {"SDL_GetCurrentVideoDriver", Slot(api.GetCurrentVideoDriver)},
        {"SDL_GL_ResetAttributes", Slot(api.GL_ResetAttributes)},
        {"SDL_GL_SetAttribute", Slot(api.GL_SetAttribute)},
        {"SDL_CreateWindow", Slot(api.CreateWindow)},
        {"SDL_DestroyWindow", Slot(api.DestroyWindow)},
        {"SDL_GL_CreateContext", Slot(api.GL_CreateContext)},
        {"SDL_GL_DeleteContext", Slot(api.GL_DeleteContext)},
        {"SDL_GL_SetSwapInterval", Slot(api.GL_SetSwapInterval)},
        {"SDL_GL_SwapWindow", Slot(api.GL_SwapWindow)},
        {"SDL_GL_GetDrawableSize", Slot(api.GL_GetDrawableSize)},
        {"SDL_GetWindowSize", Slot(api.GetWindowSize)},
        {"SDL_PollEvent", Slot(api.PollEvent)},
    };
    for (const Entry& entry : entries) {
        *entry.slot = dlsym(library, entry.name);
        if (*entry.slot == nullptr) {
            error = std::string("SDL2 lacks ") + entry.name;
            return false;
        }
    }
    return true;
}

}  // namespace

const Api* Load(std::string& error) {
    static std::string loadError;
    static const bool loaded = [] {
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = dlerror();
            loadError = std::string("SDL2 could not be loaded: ") + (reason ? reason : "unknown");
            return false;
        }
        // The library stays open for the life of the process: SDL keeps global state.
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

}  // namespace nw::sdl
