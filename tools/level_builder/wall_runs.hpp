#pragma once
// Walls as a player counts them: pieces that touch (end to end, at a corner, or one against
// another's side) stand as one wall, however many pieces a map writes it in.
#include <vector>

#include "levelplay/level_map.hpp"

namespace bayline::tools {

[[nodiscard]] int countWalls(const std::vector<levelplay::MapWall>& pieces);

// Pieces whose faces come this close (metres) still touch: the maps round their points.
inline constexpr float kWallTouchSlack = 0.05f;

}  // namespace bayline::tools
