#pragma once
// Expands a level map into the template of its layout: the lot, its markings, walls and
// obstacles, the start poses, the bay with its trigger volume, and the checkpoint route.
//
// The layout template "Level_NN" (NN = level index + 1) holds at least:
//   CarStart, SpawnPoint   the car's start pose (its root stands 0.6 m above the ground)
//   CameraStart            behind and above the car, looking at it
//   Bay                    the painted marking (ParkingPointr) with the child BayVolume:
//                          a 2 m high trigger carrying LevelEnd
// and, as the map has them, Markings, Walls, Kerbs, ParkedCars, Cones, Movers, Checkpoints;
// every layout gets Surroundings (trees and town blocks off the lot).
#include <string>

#include "levelplay/level_map.hpp"
#include "platform/core/value.hpp"

namespace bayline::tools {

// "Level_01" for index 0.
[[nodiscard]] std::string layoutName(int levelIndex);

// The BayVolume covers the bay's painted rectangle widened by the map's tolerance on every
// side, kBayVolumeHeight high: the car's "Parking" detector posts stand at the corners of
// its footprint, so the volume holds all four exactly when the car stands inside the lines.
inline constexpr float kBayVolumeHeight = 2.0f;

[[nodiscard]] Value layoutTemplate(const levelplay::LevelMap& map, int levelIndex);
// "Levels": one inactive child per layout, each made from its template.
[[nodiscard]] Value layoutsTemplate(int levelCount);
// "LevelManager" with one LevelData record per layout, by scene paths.
[[nodiscard]] Value recordsTemplate(int levelCount);

}  // namespace bayline::tools
