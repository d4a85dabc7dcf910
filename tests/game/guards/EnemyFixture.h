#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/guards/Distraction.h"
#include "game/guards/DistractionObserver.h"
#include "game/guards/Enemy.h"
#include "game/guards/GameGuardsTypes.h"
#include "game/guards/ZFieldOfView.h"
#include "kit/audio/KitAudioStartup.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/level/LevelFixture.h"

namespace nw::test {

// A level of the shipped templates on a 60 x 60 floor with a navigation mesh: the level manager
// with its bomb, the player (placed by the test) and whatever guards, patrols and distractions a
// test adds. Sound effects are on, so the shot is heard (as sound 0).
class EnemyTest : public LevelFixture {
protected:
    EnemyTest() {
        RegisterGameGuardsTypes();
        RegisterKitAudioStartup();
        SFXPlayer::ResetForTesting();
        InstallAudio(engine.Get());
        InstallNavigation(engine.Get());
        WriteModule("SFX", R"({"type": "SFXPlayerSettings", "Enabled": true})");
    }
    ~EnemyTest() override {
        Time::SetTimeScale(1);
        SFXPlayer::ResetForTesting();
    }

    // Boots into a level with the player at playerAt and the extra entities (JSON list items).
    void StartGuardLevel(const std::string& playerAt, const std::string& entities) {
        WriteModule("Progress",
                    R"({"type": "ProgressManagerSettings", "AutoLoadAtSplash": false})");
        engine.WriteBuildList({"Splash", "Level1"});
        engine.WriteScene("Splash", R"({"entities": []})");
        engine.WriteScene("Level1", std::string(R"({"entities": [
          {"name": "Level", "components": [{"type": "LevelManager",
            "winTrigger": {"ref": "WinArea"}, "bomb": {"ref": "Bomb"}}]},
          {"name": "Bomb", "components": [{"type": "Bomb"}]},
          {"name": "Floor", "position": [0, -0.5, 0], "scale": [60, 1, 60],
           "components": [{"type": "BoxCollider"}]},
          {"name": "Navigation", "components": [{"type": "NavMeshBaker"}]},
          {"template": "templates/WinArea", "name": "WinArea", "position": [25, 0, 25]},
          {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
          {"template": "templates/Player", "name": "Player", "position": )") +
                                        playerAt + "}" + entities + "]}");
        ProgressManager::OnLevelFailed.AddListener([this] { events.push_back("OnLevelFailed"); });
        Boot(1);
        engine.RunFrames(1);
        start = Time::GetTime();
    }
    // A guard instance; set holds extra "set" entries ("" for none).
    static std::string GuardAt(const std::string& name, const std::string& position,
                               const std::string& set = "") {
        return R"(, {"template": "templates/Guard", "name": ")" + name + R"(", "position": )" +
               position + R"(, "set": {"Enemy.walkSpeed": 2)" + (set.empty() ? "" : ", " + set) +
               "}}";
    }
    // A patrol holder "Patrol" with points at the given positions; steps are JSON records whose
    // "WaypointTransform" names "Patrol/P<i>".
    static std::string Patrol(const std::vector<std::string>& points,
                              const std::vector<std::string>& steps) {
        std::string children, list;
        for (std::size_t i = 0; i < points.size(); ++i) {
            children += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) +
                        R"(", "position": )" + points[i] + "}";
        }
        for (std::size_t i = 0; i < steps.size(); ++i) list += (i ? ", " : "") + steps[i];
        return R"(, {"name": "Patrol", "components": [{"type": "WaypointsHolder", "wayPoints": [)" +
               list + R"(]}], "children": [)" + children + "]}";
    }
    static std::string Step(int point, float delay, bool rotation = false, float rotationDelay = 0,
                            float yRotation = 0) {
        return R"({"WaypointTransform": {"ref": "Patrol/P)" + std::to_string(point) +
               R"("}, "DelayAtWayPoint": )" + std::to_string(delay) + R"(, "IsRotation": )" +
               (rotation ? "true" : "false") + R"(, "RotationDelay": )" +
               std::to_string(rotationDelay) + R"(, "YRotation": )" + std::to_string(yRotation) +
               "}";
    }
    static constexpr const char* WithPatrol =
        R"("Enemy.waypointHolder": {"ref": "Patrol", "component": "WaypointsHolder"})";

    Enemy& GetGuard(const std::string& name = "Guard") { return Get<Enemy>(name); }
    Entity& PlayerEntity() { return GetPlayer().GetEntity(); }
    float Elapsed() const { return Time::GetTime() - start; }
    // Runs frames until done() holds or seconds pass; false on the timeout.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float until = Time::GetTime() + seconds;
        while (!done()) {
            if (Time::GetTime() > until) return false;
            engine.RunFrames(1);
        }
        return true;
    }
    static float Yaw(const Vector3& forward) { return FieldOfViewSweep::GetHeading(forward); }
    static float ConeYaw(Enemy& guard) {
        return Yaw(guard.fieldOfView->GetTransform().GetLocalRotation() * Vector3(0, 0, 1));
    }
    static float Flat(const Vector3& a, const Vector3& b) {
        return glm::length(Vector2(a.x - b.x, a.z - b.z));
    }

    float start = 0;
};

}  // namespace nw::test
