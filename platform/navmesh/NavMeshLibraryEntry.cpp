// The navigation mesh library's one exported function, which platform/navigation looks up
// when it opens the library.

#include "platform/navigation/NavMeshBackend.h"
#include "platform/navmesh/DetourNavMesh.h"

extern "C" __attribute__((visibility("default"))) const nw::NavMeshLibraryApi*
nw_navmesh_library() {
    static const nw::NavMeshLibraryApi api{&nw::DetourNavMesh::Bake, &nw::DetourNavMesh::FromData};
    return &api;
}
