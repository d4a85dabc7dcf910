#pragma once
// Baked navigation meshes kept in a folder, keyed by what they were baked from, so a level
// whose static geometry and settings are unchanged loads its mesh instead of baking it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/navigation/NavMesh.h"

namespace nw {

class NavMeshCache {
public:
    // Meshes live as "<key>.navmesh" files in folder, which is made when first written to.
    // Meshes that ship with the game are looked for in shippedFolder (read only, may be empty)
    // when folder has none for the key.
    explicit NavMeshCache(std::string folder, std::string shippedFolder = {});

    // The mesh for input and settings: read from the folder when a mesh baked from the same
    // input and settings is there or in the shipped folder and intact, else baked and then
    // written to the folder (a failed
    // write is logged as a warning; the bake is used all the same). Errors are Bake's.
    std::unique_ptr<NavMesh> BakeOrLoad(const NavMeshBuildInput& input,
                                        const NavMeshSettings& settings,
                                        std::string* error = nullptr) const;

    // Hash of every input vertex, index and surface and every setting.
    static std::uint64_t KeyOf(const NavMeshBuildInput& input, const NavMeshSettings& settings);
    std::string PathOf(std::uint64_t key) const;

private:
    std::string folder_;
    std::string shippedFolder_;
};

}  // namespace nw
