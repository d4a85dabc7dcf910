/*
 * Finds a library file, opens it and calls its single exported entry function to get the API
 * table. The work happens on the first call of Load, and its result or error text stays in
 * function-local statics, so later calls neither search nor open again.
 */
#include "platform/navigation/NavMeshLibrary.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/SharedLibrary.h"

namespace nw::navmesh_library {

namespace {

namespace fs = std::filesystem;

// The library in lib/ beside the executable's bin/ (as the build tree has them), else the
// file this build wrote. NW_NAVMESH_LIBRARY names another file.
std::string FindLibrary() {
    if (const char* file = std::getenv("NW_NAVMESH_LIBRARY"); file && *file) return file;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = self.parent_path().parent_path() / "lib" / NW_NAVMESH_LIBRARY_NAME;
        // With ec passed, a failed lookup reads as "not there" instead of throwing, and the search
        // goes on to the build file.
        if (fs::exists(beside, ec)) return beside.string();
    }
    return NW_NAVMESH_LIBRARY_BUILD_FILE;
}

const NavMeshLibraryApi* Open(std::string& error) {
    const std::string file = FindLibrary();
    using Entry = const NavMeshLibraryApi* (*)();
    Entry entry = nullptr;
    const LibrarySymbol symbols[] = {{kNavMeshLibraryEntry, SymbolSlot(entry)}};
    const std::string name = "the navigation mesh library " + file;
    if (!OpenSharedLibrary(file.c_str(), name.c_str(), symbols, error)) {
        error += " (a level with a navigation mesh needs it, and Recast and Detour)";
        return nullptr;
    }
    return entry();
}

}  // namespace

const NavMeshLibraryApi* Load(std::string& error) {
    // Must be declared before api: the initializer of api runs Open, which writes its message into
    // this string.
    static std::string loadError;
    static const NavMeshLibraryApi* api = Open(loadError);
    if (!api) error = loadError;
    return api;
}

}  // namespace nw::navmesh_library
