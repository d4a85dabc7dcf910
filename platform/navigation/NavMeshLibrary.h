#pragma once
// Opens the navigation mesh library (Recast and Detour behind NavMeshLibraryApi) once per
// process, at the first bake or load of a mesh. Internal to this folder.

#include <string>

#include "platform/navigation/NavMeshBackend.h"

namespace nw::navmesh_library {

// The library's entry points, or nullptr with error set to what went wrong ("the navigation
// mesh library <file> could not be loaded: ..."). A failure is remembered: later calls give the
// same error.
const NavMeshLibraryApi* Load(std::string& error);

}  // namespace nw::navmesh_library
