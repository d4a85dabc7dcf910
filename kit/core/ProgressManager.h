#pragma once
// Level progression: knows the current level number (from 1, growing without bound), maps it
// to a level scene of the build list (looping past the last one), stores it in the preference
// store and announces the course of each level through five events.

#include "kit/core/ProgressManagerSettings.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"

namespace nw {

class Scene;

class ProgressManager {
public:
    // Preference key of the level number to play at the next start (absent means 1).
    static inline const char* const LevelNumberKey = "VELNOKIT_PROGRESSION_CUR_LEVEL_NUMBER";

    // A level scene has finished loading.
    static inline GameEvent OnLevelStarted;
    // The current level was won and a next level exists.
    static inline GameEvent OnLevelCompleted;
    // The current level was lost.
    static inline GameEvent OnLevelFailed;
    // The current level is about to be loaded again.
    static inline GameEvent OnLevelReplayed;
    // The last level was won and levels do not loop.
    static inline GameEvent OnGameCompleted;

    // The module found at start-up, or empty.
    static inline Ref<ProgressManagerSettings> settings;
    // Number of level scenes.
    static inline int totalLevelsCount = 0;
    // Number of level scenes in the repeated stretch.
    static inline int loopingLevels = 0;
    // Build index of the current level's scene.
    static inline int curLevelIndexBuild = 0;
    // Current level number, from 1.
    static inline int curLevelNumber = 1;

    // Start-up (phase two): with an enabled module, sets the counts and the current level
    // (from the store, or from the active scene when the game starts in a level scene) and
    // listens to scene loads. Without one it does nothing.
    static void Initialize();
    // Scene-loaded listener: "Splash" loads the current level (with AutoLoadAtSplash); a level
    // scene raises OnLevelStarted.
    static void OnSceneLoaded(Scene* scene, LoadSceneMode loadMode);
    // Sets curLevelIndexBuild from curLevelNumber, looping past the last level scene.
    static void CalculateCurrentLevelBuildIndex();
    // Stores levelNumber (at least 1) as the level to play at the next start.
    static void SaveCurrentLevelNumber(int levelNumber);
    // The number after the current one; without LoopLevels it stops at the last level.
    static int GetNextLevelNumber();
    // The current level was won: stores the next number (with IncreaseAtWinScreen) and raises
    // OnLevelCompleted, or raises OnGameCompleted after the last level without looping (which
    // leaves the level in play). Ignored once the level has an outcome.
    static void CompleteCurrentLevel();
    // The current level was lost: raises OnLevelFailed. Ignored once the level has an outcome.
    static void FailCurrentLevel();
    // True while the loaded level has no outcome yet: from each scene load until the first
    // CompleteCurrentLevel that raises OnLevelCompleted, or the first FailCurrentLevel. It is
    // false before either event's listeners run. An outcome is final: every actor that can
    // fail, kill, hack or reward asks this before acting.
    static bool IsLevelInPlay() { return levelInPlay; }
    // Loads the current level's scene through the scene manager's transition.
    static void LoadCurrentLevel();
    // Advances, stores and loads the next level; raises nothing.
    static void LoadNextLevel();
    // Raises OnLevelReplayed, stores the current number and loads its scene again.
    static void ReplayCurrentLevel();
    // curLevelNumber.
    static int GetCurrentLevelNumber() { return curLevelNumber; }
    // curLevelIndexBuild.
    static int GetCurrentLevelIndexInBuild() { return curLevelIndexBuild; }

    // For tests, which run a fresh engine each: back to the initial values, every run-time
    // listener of the five events removed and the scene-loaded listener unregistered.
    static void ResetForTesting();

private:
    // True when Initialize found an enabled module; the other operations need it.
    static bool IsRunning();
    // Writes the event to the run trace, then invokes it, so the trace shows the event ahead
    // of whatever its listeners do.
    static void Raise(const char* name, GameEvent& event);

    // Refuses a second outcome for one level, with a line naming the call.
    static bool CheckLevelInPlay(const char* operation);

    static inline EventConnection sceneLoadedConnection;
    static inline bool levelInPlay = true;
};

}  // namespace nw
