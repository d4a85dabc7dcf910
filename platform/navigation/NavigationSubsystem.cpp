/*
 * Holds the one navigation mesh and replaces it at each scene load: OnSceneLoaded calls BakeScene,
 * which gathers the usable bakers, lets the first one bake and keeps either the mesh or the error
 * text. SetCacheFolder only changes which Bake overload the next bake uses; the current mesh stays
 * as it is.
 */
#include "platform/navigation/NavigationSubsystem.h"

#include <vector>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshBaker.h"

namespace nw {

NavigationSubsystem* NavigationSubsystem::Get() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSubsystem<NavigationSubsystem>() : nullptr;
}

bool NavigationSubsystem::BakeScene(const Scene& scene) {
    // Cleared before any return, so a scene without a baker, or one whose bake fails, does not
    // keep the mesh or error of the scene before it.
    mesh_.reset();
    lastError_.clear();

    std::vector<NavMeshBaker*> bakers;
    for (const Entity* root : scene.GetRootEntities()) {
        for (NavMeshBaker* baker : root->GetComponentsInChildren<NavMeshBaker>()) {
            if (baker->IsEnabled() && !baker->IsDestroying()) bakers.push_back(baker);
        }
    }
    if (bakers.empty()) return true;
    if (bakers.size() > 1) {
        Log::Warning(fmt::format("{}: navigation mesh: {} NavMeshBakers in the scene; the one on "
                                 "\"{}\" is used",
                                 scene.GetName(), bakers.size(), bakers[0]->GetEntity().GetPath()),
                     bakers[0]);
    }

    std::string reason;
    mesh_ = cache_ ? bakers[0]->Bake(scene, reason, *cache_) : bakers[0]->Bake(scene, reason);
    if (mesh_) return true;
    lastError_ = fmt::format("{}: navigation mesh: {}", scene.GetName(), reason);
    Log::Error(lastError_, bakers[0]);
    return false;
}

void NavigationSubsystem::SetCacheFolder(const std::string& folder,
                                         const std::string& shippedFolder) {
    cache_ = folder.empty() ? nullptr : std::make_unique<NavMeshCache>(folder, shippedFolder);
}

void NavigationSubsystem::OnSceneLoaded(Scene& scene) {
    BakeScene(scene);
}

}  // namespace nw
