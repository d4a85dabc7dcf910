#pragma once
// Opening a shared library at run time and filling a table of its entry points, for the
// back ends (window, sound) that a headless run never loads.

#include <span>
#include <string>

namespace nw {

// One entry point: its exported name and the function pointer to fill.
struct LibrarySymbol {
    const char* name;
    void** slot;
};

// Address of a function pointer as the slot LibrarySymbol fills.
template <typename F>
void** SymbolSlot(F& function) {
    return reinterpret_cast<void**>(&function);
}

// Opens file (kept open for the life of the process) and fills every slot. False with error
// saying what failed, named after displayName ("SDL2 could not be loaded: ...", "SDL2 lacks
// SDL_PollEvent"), when the library cannot be opened or lacks an entry point.
bool OpenSharedLibrary(const char* file, const char* displayName,
                       std::span<const LibrarySymbol> symbols, std::string& error);

}  // namespace nw
