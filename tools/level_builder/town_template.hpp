#pragma once
// Expands the town map into the "Town" template of the free-driving scene, built of the
// levels' own pieces (layout_parts.hpp) and materials:
//   Ground, Grass, Boundary   the asphalt under the streets, the fields round the town and a
//                             wall at the fields' far edge
//   CarSpawn                  the car's spawn pose: a PlayerCarSpawn (the player's car with
//                             its paint and upgrades)
//   Markings                  centre lines, stop and give-way lines, zebra crossings
//   Roundabouts, Blocks, Bays, ParkedCars, Ramps, Furniture, Skyline (towers on the fields)
// Everything a car can drive on or into has a collider: the ground, the kerbed pavements
// and islands, the ramps, houses, parked cars and tree trunks; paint, crowns and lamps are
// scenery.
#include "platform/core/value.hpp"
#include "town_map.hpp"

namespace bayline::tools {

inline constexpr const char* kTownTemplate = "Town";
inline constexpr float kPavementHeight = 0.15f;

[[nodiscard]] Value townTemplate(const TownMap& map);

}  // namespace bayline::tools
