/*
 * Runs scene loads behind the front entry of a shared stack of transitions, or directly when that
 * entry is missing or dead. Registration instantiates a template and inserts its component at the
 * front, so the newest transition covers the next load; unregistering destroys the component and
 * removes its slot. Both LoadScene overloads wrap the engine call in a closure and leave the
 * timing to one helper. Initialize reads the settings registry, so the modules have to be loaded
 * before it runs.
 */
#include "kit/core/VelnoSceneManager.h"

#include <functional>

#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSettings.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/SceneManager.h"

namespace nw {

namespace {

constexpr const char* kLogger = "Scene Manager";

// Plays the top transition around load, or runs load at once when no live one is on top.
void LoadThroughTransition(const std::function<void()>& load) {
    auto& stack = VelnoSceneManager::activeTransitions;
    if (!stack.empty() && stack.front()) {
        // A copy of the handle, not a reference into the vector, because the stack may change
        // before the call-back runs.
        Ref<SceneTransition> transition = stack.front();
        transition->In([transition, load] {
            load();
            // The transition may have been destroyed while it was covering the screen.
            if (transition) transition->Out(nullptr);
        });
        // The call-back now owns the load; falling through would load the scene a second time.
        return;
    }
    load();
}

}  // namespace

void VelnoSceneManager::Initialize() {
    settings = VelnoSettings::GetSettings<SceneManagerSettings>();
    // Module and template are both optional; without either, nothing is registered and the stack
    // stays as it was.
    if (settings && settings->DefaultTransition) {
        RegisterSceneTransition(settings->DefaultTransition.Get());
    }
}

SceneTransition* VelnoSceneManager::RegisterSceneTransition(
    const EntityTemplate* transitionTemplate) {
    if (!transitionTemplate) {
        VelnoDebugger::Log(kLogger, "The transition you're attempting to register is null.",
                           VelnoDebugger::LogType::Error);
        return nullptr;
    }
    // Tested on the template, before anything is instantiated, so a rejected template leaves no
    // entity behind.
    if (!transitionTemplate->HasComponent("SceneTransition")) {
        VelnoDebugger::Log(kLogger,
                           "The transition game object you're attempting to register does not "
                           "have a transition script attached to it.",
                           VelnoDebugger::LogType::Error, transitionTemplate);
        return nullptr;
    }
    Entity* entity = Instantiate(*transitionTemplate);
    if (!entity) return nullptr;  // the loader has logged what is wrong with the template
    auto* transition = entity->GetComponent<SceneTransition>();
    if (!transition) return nullptr;
    // The entity has to outlive the scene it was made in, since Out plays on it after the load.
    DontDestroyOnLoad(*entity);
    // Inserting at the front moves earlier entries up by one: with A at 0, adding B gives B at 0
    // and A at 1, so an index kept from before is stale.
    activeTransitions.insert(activeTransitions.begin(), Ref<SceneTransition>(transition));
    return transition;
}

void VelnoSceneManager::UnregisterSceneTransition(SceneTransition* transition) {
    // Handles compare by object, so a null argument never matches a destroyed entry.
    const Ref<SceneTransition> wanted(transition);
    for (std::size_t i = 0; i < activeTransitions.size(); ++i) {
        if (transition && activeTransitions[i] == wanted) {
            // The loop has to end after this call, because the erase inside it shifts the later
            // entries down.
            UnregisterSceneTransition(static_cast<int>(i));
            return;
        }
    }
    VelnoDebugger::Log(kLogger,
                       "The transition you're trying to unregister isn't in the active "
                       "transitions list.",
                       VelnoDebugger::LogType::Verbose);
}

void VelnoSceneManager::UnregisterSceneTransition(int transitionIndex) {
    const int count = static_cast<int>(activeTransitions.size());
    if (transitionIndex < 0 || transitionIndex >= count) {
        VelnoDebugger::Log(kLogger,
                           "The index of the transition you're trying to unregister (" +
                               std::to_string(transitionIndex) +
                               ") isn't in the range of the active transitions list (count: " +
                               std::to_string(count) + ").",
                           VelnoDebugger::LogType::Verbose);
        return;
    }
    // The object may already be gone; there is then nothing to destroy, but its slot is still
    // erased below.
    if (SceneTransition* transition = activeTransitions[transitionIndex].Get()) {
        Destroy(transition);
    }
    activeTransitions.erase(activeTransitions.begin() + transitionIndex);
}

void VelnoSceneManager::LoadScene(int sceneBuildIndex) {
    LoadThroughTransition([sceneBuildIndex] { SceneManager::LoadScene(sceneBuildIndex); });
}

void VelnoSceneManager::LoadScene(const std::string& sceneName) {
    // The name is copied into the closure, as the load may run after the caller's string is gone.
    LoadThroughTransition([sceneName] { SceneManager::LoadScene(sceneName); });
}

void VelnoSceneManager::ResetForTesting() {
    settings.Reset();
    activeTransitions.clear();
}

}  // namespace nw
