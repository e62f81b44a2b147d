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

// The BayVolume is a small post standing kStopPointAhead metres from the bay's centre
// towards the end the car parks against ("stopAt"). The car's "Parking" detector
// (1.6 x 3.8 m) first touches it when the car's centre is about a third of a metre short
// of the bay's centre, so the level-end brake holds a car that stands between the bay's
// lines rather than one that has only put its nose in.
inline constexpr float kStopPointAhead = 1.75f;
inline constexpr float kStopPointSize = 0.3f;
inline constexpr float kBayVolumeHeight = 2.0f;

[[nodiscard]] Value layoutTemplate(const levelplay::LevelMap& map, int levelIndex);
// "Levels": one inactive child per layout, each made from its template.
[[nodiscard]] Value layoutsTemplate(int levelCount);
// "LevelManager" with one LevelData record per layout, by scene paths.
[[nodiscard]] Value recordsTemplate(int levelCount);

}  // namespace bayline::tools
