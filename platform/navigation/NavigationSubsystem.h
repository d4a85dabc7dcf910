#pragma once
// The engine's navigation service: holds the navigation mesh of the active scene, baked when
// the scene loads from the scene's NavMeshBaker. A scene without a baker, or whose bake
// fails, has no mesh; navigation agents then refuse destinations.

#include <memory>
#include <string>

#include "platform/core/Subsystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"

namespace nw {

class Scene;

class NavigationSubsystem final : public Subsystem {
public:
    // The running engine's navigation subsystem, or nullptr when there is no engine or none
    // was installed.
    static NavigationSubsystem* Get();

    // The active scene's mesh, or nullptr when it has none.
    const NavMesh* GetNavMesh() const { return mesh_.get(); }
    // Why the last bake failed, as "<scene name>: navigation mesh: <reason>"; empty after a
    // successful bake or a scene without a baker.
    const std::string& GetLastError() const { return lastError_; }

    // Drops the current mesh and bakes scene's from its first active and enabled
    // NavMeshBaker (more than one gives a warning). A failed bake is logged as an error and
    // kept in GetLastError. Returns false only for a failed bake.
    bool BakeScene(const Scene& scene);

    // Bakes the newly loaded scene.
    void OnSceneLoaded(Scene& scene) override;

    // Keeps baked meshes in folder and reads them back for unchanged levels, also looking in
    // shippedFolder (the meshes baked into the game's assets); an empty folder (the default)
    // bakes every time.
    void SetCacheFolder(const std::string& folder, const std::string& shippedFolder = {});

private:
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavMeshCache> cache_;
    std::string lastError_;
};

}  // namespace nw
