#include "kit/core/ProgressManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSceneManager.h"
#include "kit/core/VelnoSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Startup.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/prefs/Prefs.h"

namespace nw {

namespace {

// A loop start below 1 would reach scenes before the first level; it is read as 1.
int GetLoopStart(const ProgressManagerSettings& s) {
    return std::max(1, s.LoopStartLevel);
}

}  // namespace

bool ProgressManager::IsRunning() {
    return settings && settings->Enabled;
}

void ProgressManager::Raise(const char* name, GameEvent& event) {
    Trace::Emit(name, {{"level", curLevelNumber}});
    event.Invoke();
}

void ProgressManager::Initialize() {
    settings = VelnoSettings::GetSettings<ProgressManagerSettings>();
    if (!IsRunning()) return;
    const ProgressManagerSettings& s = *settings;
    levelInPlay = true;

    const int sceneCount = Engine::Get().GetSceneManager().GetSceneCountInBuildSettings();
    if (s.Level1IndexInBuild < 0 || s.Level1IndexInBuild > sceneCount) {
        // Every count below is taken from it; far off, they would overflow.
        Startup::ReportFailure(fmt::format(
            "{}/resources/{}.json: field \"Level1IndexInBuild\": {} is outside 0..{} (the build "
            "list has {} scenes)",
            Engine::Get().GetOptions().assetsDir, s.GetPath(), s.Level1IndexInBuild, sceneCount,
            sceneCount));
        settings.Reset();
        return;
    }
    totalLevelsCount = sceneCount - s.Level1IndexInBuild;
    loopingLevels =
        s.ChangeLoopStartLevel ? totalLevelsCount - GetLoopStart(s) + 1 : totalLevelsCount;

    const int activeIndex = SceneManager::GetActiveSceneIndex();
    if (activeIndex < s.Level1IndexInBuild) {
        curLevelNumber = std::max(1, Prefs::GetInt(LevelNumberKey, 1));
        CalculateCurrentLevelBuildIndex();
    } else {
        // Started directly in a level scene (while editing it): play that one and leave the
        // stored number alone.
        curLevelIndexBuild = activeIndex;
        curLevelNumber = activeIndex - s.Level1IndexInBuild + 1;
    }

    // A second Initialize in one run replaces the first one's listener: it must not listen twice.
    sceneLoadedConnection = SceneManager::GetSceneLoaded().Connect(&ProgressManager::OnSceneLoaded);
}

void ProgressManager::OnSceneLoaded(Scene* scene, LoadSceneMode) {
    if (!IsRunning() || !scene) return;
    // A freshly loaded scene is played anew, whatever the last one's outcome was.
    levelInPlay = true;
    if (scene->GetName() == "Splash" && settings->AutoLoadAtSplash) {
        LoadCurrentLevel();
        return;
    }
    if (scene->GetBuildIndex() >= settings->Level1IndexInBuild) {
        Raise(trace_events::LevelStarted, OnLevelStarted);
    }
}

void ProgressManager::CalculateCurrentLevelBuildIndex() {
    if (!IsRunning()) return;
    const ProgressManagerSettings& s = *settings;
    const int n = curLevelNumber;
    const int first = s.Level1IndexInBuild;
    if (n <= totalLevelsCount) {
        curLevelIndexBuild = first + n - 1;
        return;
    }
    if (loopingLevels <= 0) {
        // No looping stretch (no level scenes, or the loop starts past the last one): stay on
        // the last level scene, or on the first level index when there is none at all.
        curLevelIndexBuild = first + std::max(totalLevelsCount, 1) - 1;
        return;
    }
    const int r = (n - totalLevelsCount - 1) % loopingLevels;
    curLevelIndexBuild = first + r + (s.ChangeLoopStartLevel ? GetLoopStart(s) - 1 : 0);
}

void ProgressManager::SaveCurrentLevelNumber(int levelNumber) {
    Prefs::SetInt(LevelNumberKey, std::max(1, levelNumber));
}

int ProgressManager::GetNextLevelNumber() {
    if (!IsRunning()) return curLevelNumber;
    // A stored number at the top of the int range stays there instead of wrapping negative.
    if (curLevelNumber == std::numeric_limits<int>::max()) return curLevelNumber;
    if (settings->LoopLevels || curLevelNumber < totalLevelsCount) return curLevelNumber + 1;
    return curLevelNumber;
}

bool ProgressManager::CheckLevelInPlay(const char* operation) {
    if (levelInPlay) return true;
    VelnoDebugger::Log("Progress Manager",
                       std::string(operation) + " ignored: level " +
                           std::to_string(curLevelNumber) + " already has its outcome.",
                       VelnoDebugger::LogType::Verbose);
    return false;
}

void ProgressManager::CompleteCurrentLevel() {
    if (!IsRunning() || !CheckLevelInPlay("CompleteCurrentLevel")) return;
    const int next = GetNextLevelNumber();
    if (next > curLevelNumber) {
        // Ended before anything is stored or heard: no listener can act on a won level.
        levelInPlay = false;
        if (settings->IncreaseAtWinScreen) SaveCurrentLevelNumber(next);
        Raise(trace_events::LevelCompleted, OnLevelCompleted);
    } else {
        Raise(trace_events::GameCompleted, OnGameCompleted);
    }
}

void ProgressManager::FailCurrentLevel() {
    if (!IsRunning() || !CheckLevelInPlay("FailCurrentLevel")) return;
    levelInPlay = false;
    Raise(trace_events::LevelFailed, OnLevelFailed);
}

void ProgressManager::LoadCurrentLevel() {
    if (!IsRunning()) return;
    VelnoSceneManager::LoadScene(curLevelIndexBuild);
}

void ProgressManager::LoadNextLevel() {
    if (!IsRunning()) return;
    curLevelNumber = GetNextLevelNumber();
    CalculateCurrentLevelBuildIndex();
    SaveCurrentLevelNumber(curLevelNumber);
    LoadCurrentLevel();
}

void ProgressManager::ReplayCurrentLevel() {
    if (!IsRunning()) return;
    Raise(trace_events::LevelReplayed, OnLevelReplayed);
    SaveCurrentLevelNumber(curLevelNumber);
    VelnoSceneManager::LoadScene(curLevelIndexBuild);
}

void ProgressManager::ResetForTesting() {
    sceneLoadedConnection.Disconnect();
    for (GameEvent* e :
         {&OnLevelStarted, &OnLevelCompleted, &OnLevelFailed, &OnLevelReplayed, &OnGameCompleted}) {
        e->RemoveAllListeners();
    }
    settings.Reset();
    levelInPlay = true;
    totalLevelsCount = 0;
    loopingLevels = 0;
    curLevelIndexBuild = 0;
    curLevelNumber = 1;
}

}  // namespace nw
