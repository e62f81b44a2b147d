#pragma once
// The build index of each of the game's scenes: their place in assets/scenes/build.json.
namespace bayline::levelplay {

inline constexpr int kMenuScene = 0;
inline constexpr int kLevelScene = 1;

}  // namespace bayline::levelplay
