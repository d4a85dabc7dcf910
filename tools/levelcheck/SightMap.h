#pragma once
// The sight map of a level: a top-down picture, north up, of where guards, cameras, turrets
// and kill zones threaten the player over a recorded stretch of the level left to itself
// (red, the deeper the larger the share of the time), drawn over the floor (light grey; the
// strip the player cannot stand in along walls, mid grey) with the walls (dark grey), doors
// and other moving parts where they start (brown), the win
// area (green), plates (yellow), devices and their hack ranges (cyan), kill zones (purple),
// the spawn (blue dot) and the solver's winning route (blue line).

#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace nw {

class LevelGrid;
class ThreatSchedule;
struct LevelMarks;

// Writes the sight map as a PNG; false with error set when the file cannot be written.
bool WriteSightMap(const std::string& path, const LevelGrid& grid, const ThreatSchedule& threats,
                   const LevelMarks& marks, const std::vector<Vector3>& route, std::string& error);

}  // namespace nw
