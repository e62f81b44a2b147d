#pragma once
// The game's painted textures, each a name (the file assets/textures/NAME.png) and the
// painter that makes it.
#include <functional>
#include <string>
#include <vector>

#include "canvas.hpp"

namespace bayline::texgen {

struct TextureRecipe {
    std::string name;
    std::function<Canvas()> paint;
};

// Ground and walls: asphalt, concrete, grass, kerb stones, road paint, facades.
[[nodiscard]] std::vector<TextureRecipe> surfaceTextures();
// Painted signs: the bay marking and the checkpoint gates' numbers.
[[nodiscard]] std::vector<TextureRecipe> signTextures();

}  // namespace bayline::texgen
