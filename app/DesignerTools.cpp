/*
 * Keeps two switches, one for the overlay and one for the inspector, which keys flip and Build
 * reads. Build refills one shared drawing on each call, overlay first and inspector second, from
 * the engine's active scene. A reload loads that scene again by its build index.
 */
#include "app/DesignerTools.h"

#include <vector>

#include <fmt/format.h>

#include "app/RunOptions.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

namespace nw {

DesignerTools::DesignerTools(const RunOptions& options)
    : overlayShown_(options.debugOverlay),
      inspecting_(options.inspector || !options.inspect.empty()) {
    if (!options.inspect.empty()) inspector_.SelectPath(options.inspect);
}

bool DesignerTools::OnKeyDown(WindowKey key, Engine& engine) {
    switch (key) {
        case WindowKey::F1:
            overlayShown_ = !overlayShown_;
            return true;
        case WindowKey::F2:
            inspecting_ = !inspecting_;
            return true;
        case WindowKey::F5:
            ReloadScene(engine);
            return true;
        default:
            return false;
    }
}

bool DesignerTools::ReloadScene(Engine& engine) {
    const Scene& scene = engine.GetActiveScene();
    // Copied, because the messages after the load still need the name when the old scene may be
    // gone.
    const std::string name = scene.GetName();
    const int index = scene.GetBuildIndex();
    std::vector<std::string> errors;
    // Templates are reread first so that the scene load can use the new ones. Their errors are
    // logged but do not stop the reload.
    engine.GetResources().RereadTemplates(errors);
    for (const std::string& e : errors) Log::Error("reload: " + e);
    std::string error;
    if (!engine.LoadSceneNow(index, error)) {
        Log::Error(fmt::format("reload: {} stays as it was: {}", name, error));
        return false;
    }
    Log::Info(fmt::format("reload: {} read again from disk", name));
    return true;
}

const DebugDrawing* DesignerTools::Build(Engine& engine, int width, int height) {
    if (!overlayShown_ && !inspecting_) return nullptr;
    drawing_.Clear();
    if (overlayShown_) overlay_.Collect(engine.GetActiveScene(), drawing_, width, height);
    if (inspecting_) {
        inspector_.Draw(engine.GetActiveScene(), &engine.GetPersistentScene(), drawing_, width,
                        height);
    }
    return &drawing_;
}

}  // namespace nw
