/*
 * Opens a library with dlopen and resolves the requested symbols in order, stopping at the first
 * that is absent.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace nw {

bool OpenSharedLibrary(const char* file, const char* displayName,
                       std::span<const LibrarySymbol> symbols, std::string& error) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = std::string(displayName) + " could not be loaded: " + (reason ? reason : "unknown");
        return false;
    }
    for (const LibrarySymbol& symbol : symbols) {
        *symbol.slot = dlsym(library, symbol.name);
        // Slots filled before the absent symbol keep their addresses, so a caller may rely on the
        // table only after true.
        if (*symbol.slot == nullptr) {
            error = std::string(displayName) + " lacks " + symbol.name;
            return false;
        }
    }
    return true;
}

}  // namespace nw
