#pragma once
// Expands a parking challenge map into the template of its layout (Challenge_NN):
//   CarSpawn      the car's start pose, a PlayerCarSpawn (the VehicleLoader with the player's cars)
//   Bay           Paint (the painted bay the manager colours), BayVolume1..4 (the four
//                 quarters of the bay, ParkingTrigger tNum 1..4), FrontMarker and BackMarker
//                 (TriggerFrontBack), and the yellow stop line the nose stops at
//   Manager       tagged "Manager": the ParkingManager with the scene's panels, timed when
//                 the map has "timeLimitMinutes"
//   ObstacleCars  the map's parked cars, each with CollisionItemCar, an alarm and hazard lights
// and, as the map has them, Markings, Walls, Kerbs, Cones, and Surroundings.
//
// The markers hold a car's "Front" and "Back" colliders (its template's nose and tail
// points, from kMarkPointNearest to kMarkPointFurthest either side of its centre, as short
// or as long as the garage's cars are) exactly while the car's centre is within kStopSlack
// of the bay's centre along the bay and its nose and tail stay between the bay's side
// lines: a car parked lined up in the middle of the bay, whichever car it is.
#include <string>

#include "levelplay/level_map.hpp"
#include "platform/core/value.hpp"

namespace bayline::tools {

inline constexpr float kMarkPointNearest = 1.85f;   // metres from a car's centre to its nose and tail points:
inline constexpr float kMarkPointFurthest = 2.35f;  // the shortest car's and the longest car's
inline constexpr float kMarkPointSize = 0.1f; // the points' boxes
inline constexpr float kCarWidth = 1.8f;
inline constexpr float kCarHalfLength = 2.1f;
inline constexpr float kStopSlack = 0.35f;    // metres along the bay the car may stand off its centre

// "Challenge_01" for index 0.
[[nodiscard]] std::string challengeLayoutName(int levelIndex);
[[nodiscard]] Value challengeLayoutTemplate(const levelplay::LevelMap& map, int levelIndex);
// "ChallengeLevels": the LevelLoader with every layout, each inactive.
[[nodiscard]] Value challengeLayoutsTemplate(int levelCount);

}  // namespace bayline::tools
