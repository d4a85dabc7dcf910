#pragma once
// The engine's scenes: the build list (assets/build.json), the active scene, loads by
// index or name carried out at the end of the frame, and the scene-loaded notification.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameEvent.h"

namespace nw {

class Scene;

enum class LoadSceneMode { Single };

class SceneManager {
public:
    // Reads the build list; false with error set when it is missing or malformed.
    bool LoadBuildList(const std::string& assetsDir, std::string& error);
    // Scene names in build order.
    const std::vector<std::string>& GetBuildList() const { return names_; }
    int GetSceneCountInBuildSettings() const { return static_cast<int>(names_.size()); }
    // Build index of a scene name, or -1.
    int GetBuildIndex(const std::string& name) const;
    // Path of the scene file of a build index, relative to the assets folder.
    const std::string& GetScenePath(int index) const { return paths_[index]; }

    // Asks for a scene to replace the current one at the end of this frame; a later request
    // in the same frame wins. Unknown indices and names are logged and ignored.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    // The active scene (build index and name; during start-up the first scene's).
    static Scene& GetActiveScene();
    static int GetActiveSceneIndex();
    static const std::string& GetActiveSceneName();
    // Called after a scene's entities were created and enabled, before their Start.
    static GameEventT<Scene*, LoadSceneMode>& GetSceneLoaded();

    // Requested load, or -1.
    int GetPendingLoad() const { return pending_; }
    void ClearPendingLoad() { pending_ = -1; }
    void RequestLoad(int index) { pending_ = index; }

private:
    std::vector<std::string> names_;
    std::vector<std::string> paths_;
    int pending_ = -1;
};

}  // namespace nw
