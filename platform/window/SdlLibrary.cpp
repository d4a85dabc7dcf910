/*
 * Fills one process-wide table of SDL2 function pointers from the shared library, which the window
 * code then calls through. Load opens the library at most once and hands out the table; Get
 * returns the same table without checking it, so a successful Load has to come first.
 */
#include "platform/window/SdlLibrary.h"

#include "platform/base/SharedLibrary.h"

namespace nw::sdl {

namespace {

Api api;

// A function added to Api also needs a row here, which ties its exported name to the pointer to
// fill; without one the pointer stays null.
bool Open(std::string& error) {
    const LibrarySymbol symbols[] = {
        {"SDL_GetError", SymbolSlot(api.GetError)},
        {"SDL_SetHint", SymbolSlot(api.SetHint)},
        {"SDL_InitSubSystem", SymbolSlot(api.InitSubSystem)},
        {"SDL_QuitSubSystem", SymbolSlot(api.QuitSubSystem)},
        {"SDL_GetCurrentVideoDriver", SymbolSlot(api.GetCurrentVideoDriver)},
        {"SDL_GL_ResetAttributes", SymbolSlot(api.GL_ResetAttributes)},
        {"SDL_GL_SetAttribute", SymbolSlot(api.GL_SetAttribute)},
        {"SDL_CreateWindow", SymbolSlot(api.CreateWindow)},
        {"SDL_DestroyWindow", SymbolSlot(api.DestroyWindow)},
        {"SDL_GL_CreateContext", SymbolSlot(api.GL_CreateContext)},
        {"SDL_GL_DeleteContext", SymbolSlot(api.GL_DeleteContext)},
        {"SDL_GL_SetSwapInterval", SymbolSlot(api.GL_SetSwapInterval)},
        {"SDL_GL_SwapWindow", SymbolSlot(api.GL_SwapWindow)},
        {"SDL_GL_GetDrawableSize", SymbolSlot(api.GL_GetDrawableSize)},
        {"SDL_GL_GetProcAddress", SymbolSlot(api.GL_GetProcAddress)},
        {"SDL_GetWindowSize", SymbolSlot(api.GetWindowSize)},
        {"SDL_PollEvent", SymbolSlot(api.PollEvent)},
    };
    // The library stays open for the life of the process: SDL keeps global state.
    return OpenSharedLibrary("libSDL2-2.0.so.0", "SDL2", symbols, error);
}

}  // namespace

const Api* Load(std::string& error) {
    static std::string loadError;
    // The static initialiser runs Open on the first call only, even when threads race to it. A
    // failure is therefore final for the process, and later calls repeat the stored reason.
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

}  // namespace nw::sdl
