#pragma once
// A level for the switch doors, played as the game plays it (the hacking fixture's start-up,
// sound effects and shipped templates, plus the shipped sounds): a floor, the player at the
// origin floating still, the joystick and the follow camera. A test adds its own entities and
// moves bodies with MoveTo; StandAt moves the player.

#include <fstream>
#include <string>

#include "game/switches/GameSwitchesTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "tests/game/hacking/HackingFixture.h"

namespace nw::test {

class SwitchesFixture : public HackingFixture {
protected:
    SwitchesFixture() { RegisterGameSwitchesTypes(); }

    // Boots into the base level with entities (a comma-separated list of entity objects).
    void StartSwitchLevel(const std::string& entities) {
        const std::string scene = R"({"entities": [
          {"name": "Level", "components": [{"type": "LevelManager",
            "winTrigger": {"ref": "WinArea"}}]},
          {"name": "Floor", "position": [0, -0.5, 0], "scale": [300, 1, 300],
           "components": [{"type": "BoxCollider"}]},
          {"template": "templates/WinArea", "name": "WinArea", "position": [0, 0, 60]},
          {"template": "templates/Player", "name": "Player"},
          {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
          {"template": "templates/CameraRig", "name": "CameraRig",
           "set": {"CameraFollow.targetToFollow": {"ref": "Player"}}},
          )" + entities + "]}";
        BootLevel(scene);
        trace = OpenTrace();
    }

    // A kinematic probe body (a sphere of radius 0.2 on its own entity) in level data.
    static std::string Probe(const std::string& name, const std::string& tag, int layer,
                             const std::string& position) {
        return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": )" +
               std::to_string(layer) + R"(, "position": )" + position +
               R"(, "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                  {"type": "SphereCollider", "radius": 0.2}]})";
    }

    // Teleports the entity at path and lets the physics report the volumes.
    void MoveTo(const std::string& path, const Vector3& p, int frames = 3) {
        Find(path).GetTransform().SetPosition(p);
        engine.RunFrames(frames);
    }
    Vector3 WorldPosition(const std::string& path) {
        return Find(path).GetTransform().GetPosition();
    }
    // Sound effects played since the level started with the clip named clip (the trace is
    // flushed line by line, so it can be read while open).
    int Sounds(const std::string& clip) const {
        std::ifstream in(trace);
        const std::string key = "\"event\":\"sound\",\"clip\":\"" + clip + "\"";
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(key) != line.npos;
        return n;
    }

    std::string trace;
};

}  // namespace nw::test
