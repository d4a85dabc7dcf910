/*
 * Turns the build list file into scene names and paths, and turns load calls into one pending
 * build index. The static calls reach the manager through the engine, check the index or name
 * against the list, and only then store the request. Nothing is loaded here: the request waits in
 * the manager until it is read and cleared. The build list has to be read first, since an empty
 * list rejects every load.
 */
#include "platform/core/SceneManager.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/DataNode.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

namespace nw {

bool SceneManager::LoadBuildList(const std::string& assetsDir, std::string& error) {
    std::string file = assetsDir + "/build.json";
    DataNode root;
    if (!LoadDataNodeFile(file, root, error)) return false;
    const DataNode* scenes = root.Find("scenes");
    if (!scenes || !scenes->IsArray() || scenes->GetSize() == 0) {
        error = file + ": expected \"scenes\": a non-empty list of scene files";
        return false;
    }
    // The old list survives a file that cannot be read or has no scenes; past this point, an error
    // leaves just the entries accepted before it.
    names_.clear();
    paths_.clear();
    for (std::size_t i = 0; i < scenes->GetSize(); ++i) {
        const DataNode& s = scenes->At(i);
        std::string path, name;
        if (s.IsString()) {
            path = s.GetString();
        } else if (s.IsObject()) {
            path = s.GetString("file", "");
            name = s.GetString("name", "");
        }
        std::string reason;
        // An entry that is neither a string nor an object also ends up here, with its path still
        // empty.
        if (path.empty()) {
            error = fmt::format("{}: scenes[{}]: expected a scene file path", file, i);
            return false;
        }
        if (!Resources::IsSafeRelativePath(path, reason)) {
            error = fmt::format("{}: scenes[{}]: \"{}\" {}", file, i, path, reason);
            return false;
        }
        // An unnamed "levels/Intro.json" becomes "Intro".
        if (name.empty()) name = std::filesystem::path(path).stem().string();
        // Names must be unique because lookup returns the first match; derived names count too.
        if (GetBuildIndex(name) >= 0) {
            error = fmt::format("{}: scenes[{}]: the name \"{}\" is used twice", file, i, name);
            return false;
        }
        // Both lists grow together, so one build index serves for name and path.
        names_.push_back(name);
        paths_.push_back(path);
    }
    return true;
}

int SceneManager::GetBuildIndex(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    SceneManager& sm = Engine::Get().GetSceneManager();
    // With three scenes, indices 0 to 2 pass.
    if (buildIndex < 0 || buildIndex >= sm.GetSceneCountInBuildSettings()) {
        Log::Error(
            fmt::format("Scene with build index {} couldn't be loaded because it is not in "
                        "the build list (count: {}).",
                        buildIndex, sm.GetSceneCountInBuildSettings()));
        return;
    }
    sm.RequestLoad(buildIndex);
}

void SceneManager::LoadScene(const std::string& name) {
    SceneManager& sm = Engine::Get().GetSceneManager();
    int index = sm.GetBuildIndex(name);
    if (index < 0) {
        Log::Error(fmt::format("Scene '{}' couldn't be loaded because it is not in the build list.",
                               name));
        return;
    }
    sm.RequestLoad(index);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Get().GetActiveScene();
}
int SceneManager::GetActiveSceneIndex() {
    return GetActiveScene().GetBuildIndex();
}
const std::string& SceneManager::GetActiveSceneName() {
    return GetActiveScene().GetName();
}

GameEventT<Scene*, LoadSceneMode>& SceneManager::GetSceneLoaded() {
    static GameEventT<Scene*, LoadSceneMode> event;
    return event;
}

}  // namespace nw
