#pragma once
// Internal to platform/window: SDL2, opened the first time a window is asked for. A headless
// run never opens a window, so it never loads SDL2 and the display and sound-server stacks
// that SDL2 brings with it.

#include <string>

#include <SDL2/SDL.h>

namespace nw::sdl {

// The SDL2 functions the window uses, resolved from the library at run time.
struct Api {
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
    decltype(&::SDL_GL_ResetAttributes) GL_ResetAttributes = nullptr;
    decltype(&::SDL_GL_SetAttribute) GL_SetAttribute = nullptr;
    decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&::SDL_GL_CreateContext) GL_CreateContext = nullptr;
    decltype(&::SDL_GL_DeleteContext) GL_DeleteContext = nullptr;
    decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;
    decltype(&::SDL_GL_SwapWindow) GL_SwapWindow = nullptr;
    decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;
    decltype(&::SDL_GL_GetProcAddress) GL_GetProcAddress = nullptr;
    decltype(&::SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&::SDL_PollEvent) PollEvent = nullptr;
};

// Opens SDL2 once and returns its functions; null with a one-line reason when the library
// or one of the functions is missing.
const Api* Load(std::string& error);
// The functions once Load has succeeded.
const Api& Get();

}  // namespace nw::sdl
