#pragma once
// The kit's scene loading: a stack of registered scene transitions, the most recently
// registered first. A load plays the top transition's In, loads the scene when it has
// covered the screen and plays its Out over the new scene; without a transition the scene
// loads at once.

#include <string>
#include <vector>

#include "kit/core/SceneManagerSettings.h"
#include "kit/core/SceneTransition.h"
#include "platform/core/Ref.h"

namespace nw {

class EntityTemplate;

class VelnoSceneManager {
public:
    // The module found at start-up, or empty.
    static inline Ref<SceneManagerSettings> settings;
    // Registered transitions, the most recently registered first.
    static inline std::vector<Ref<SceneTransition>> activeTransitions;

    // Start-up (phase two): registers the module's DefaultTransition when one is set.
    static void Initialize();
    // Instantiates transitionTemplate, keeps it alive across scene loads and puts its
    // SceneTransition on top of the stack. nullptr with an Error line when the template is
    // null or has no SceneTransition on its root.
    static SceneTransition* RegisterSceneTransition(const EntityTemplate* transitionTemplate);
    // Unregisters transition by its place in the stack; a Verbose line when it is not there.
    static void UnregisterSceneTransition(SceneTransition* transition);
    // Destroys the transition component at transitionIndex (its entity stays) and removes it
    // from the stack; a Verbose line and no change when the index is out of range.
    static void UnregisterSceneTransition(int transitionIndex);
    // Loads a scene through the top transition, or at once when there is none left.
    static void LoadScene(int sceneBuildIndex);
    static void LoadScene(const std::string& sceneName);

    // For tests, which run a fresh engine each: forgets the module and the stack.
    static void ResetForTesting();
};

}  // namespace nw
