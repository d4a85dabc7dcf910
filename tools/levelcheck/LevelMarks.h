#pragma once
// The places of a level the solver aims at and the sight map draws, read from its scene:
// walls, the win area, the hack ranges of its devices, its plates (trigger volumes the player
// sets off by stepping on them) and the spawn. Boxes are world-aligned, in x and z.

#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace nw {

class Scene;

struct MarkBox {
    Vector3 min{0};
    Vector3 max{0};
    std::string name;  // entity path

    bool Contains(float x, float z, float inset = 0.0f) const {
        return x >= min.x + inset && x <= max.x - inset && z >= min.z + inset && z <= max.z - inset;
    }
};

struct LevelMarks {
    std::vector<MarkBox> walls;    // static solid colliders on obstacle layers
    std::vector<MarkBox> devices;  // hack ranges of hackable devices
    std::vector<Vector3> devicePositions;
    std::vector<MarkBox> plates;
    std::vector<MarkBox> killZones;
    std::vector<MarkBox> doors;  // moving parts (door leaves), where they start
    MarkBox winArea;
    bool hasWinArea = false;
    Vector3 spawn{0};

    // Reads the marks of a loaded scene (before its first frame).
    static LevelMarks Read(const Scene& scene);
};

}  // namespace nw
