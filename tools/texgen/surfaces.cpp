// Each surface is one tile of a material mapped in world metres ("_WorldUV"): the size it
// covers is set by the material's mainTextureScale. Every painter wraps at the edges.
#include <algorithm>
#include <cmath>

#include "textures.hpp"

namespace bayline::texgen {

namespace {

template <typename F>
void eachPixel(Canvas& c, F&& f) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            f(x, y, (static_cast<float>(x) + 0.5f) / static_cast<float>(c.width()), (static_cast<float>(y) + 0.5f) / static_cast<float>(c.height()));
}

// Asphalt, 8 m a tile: fine grain and light stones over a mottled base, with irregular
// repaired patches (a low noise above a threshold) whose sealed seams show darker.
Canvas asphalt() {
    constexpr int kSize = 256;
    Canvas c(kSize, kSize, {});
    const Rgba base{0.27f, 0.27f, 0.285f, 1.0f};
    eachPixel(c, [&](int x, int y, float u, float v) {
        float tone = (fractalNoise(u, v, 8, 4, 11) - 0.5f) * 0.08f;
        tone += (hash01(x, y, 12) - 0.5f) * 0.07f;
        if (hash01(x, y, 13) > 0.975f) tone += 0.10f + hash01(x, y, 14) * 0.08f;   // light stones
        if (hash01(x / 2, y / 2, 15) > 0.992f) tone -= 0.07f;                       // pits
        const float patch = fractalNoise(u, v, 3, 2, 16);
        if (patch > 0.66f) tone -= 0.02f;
        if (std::abs(patch - 0.66f) < 0.005f) tone -= 0.035f;
        c.set(x, y, shade(base, tone));
    });
    return c;
}

// Concrete, 2 m a slab: a smooth pale grey with pores, stains and the slab's joints.
Canvas concrete() {
    constexpr int kSize = 256;
    Canvas c(kSize, kSize, {});
    const Rgba base{0.66f, 0.65f, 0.62f, 1.0f};
    eachPixel(c, [&](int x, int y, float u, float v) {
        float tone = (fractalNoise(u, v, 4, 5, 21) - 0.5f) * 0.10f;
        tone += (hash01(x, y, 22) - 0.5f) * 0.04f;
        if (hash01(x, y, 23) > 0.99f) tone -= 0.10f;
        const int edge = std::min({x, y, kSize - 1 - x, kSize - 1 - y});
        if (edge < 2) tone -= 0.16f;
        else if (edge < 4) tone += 0.04f;
        c.set(x, y, shade(base, tone));
    });
    return c;
}

// Grass, 3 m a tile: blades as short vertical streaks over clumps of lighter and darker green.
Canvas grass() {
    constexpr int kSize = 256;
    Canvas c(kSize, kSize, {});
    const Rgba light{0.36f, 0.58f, 0.22f, 1.0f};
    const Rgba dark{0.18f, 0.38f, 0.13f, 1.0f};
    eachPixel(c, [&](int x, int y, float u, float v) {
        const float clumps = fractalNoise(u, v, 4, 3, 31);
        const float blades = valueNoise(u, v, 128, 24, 32);
        float t = std::clamp(clumps * 0.9f + (blades - 0.5f) * 0.6f + (hash01(x, y, 33) - 0.5f) * 0.25f, 0.0f, 1.0f);
        Rgba g = mix(dark, light, t);
        if (hash01(x, y, 34) > 0.995f) g = {0.85f, 0.82f, 0.45f, 1.0f};   // a few dry tips
        c.set(x, y, g);
    });
    return c;
}

// Kerb stones, 1 m a tile: two half-metre stones, one painted red and one white, the
// paint worn where tyres and feet rub, and a dark joint between them.
Canvas kerb() {
    constexpr int kWidth = 256, kHeight = 64;
    Canvas c(kWidth, kHeight, {});
    const Rgba stone{0.6f, 0.6f, 0.58f, 1.0f};
    const Rgba red{0.78f, 0.12f, 0.1f, 1.0f};
    const Rgba white{0.93f, 0.93f, 0.9f, 1.0f};
    eachPixel(c, [&](int x, int y, float u, float v) {
        const bool first = x < kWidth / 2;
        const float wear = valueNoise(u, v, 16, 4, 41) * 0.6f + valueNoise(u, v, 32, 8, 43) * 0.4f;
        Rgba col = wear > 0.66f ? stone : (first ? red : white);
        col = shade(col, (hash01(x, y, 42) - 0.5f) * 0.08f);
        const int joint = std::min(x % (kWidth / 2), kWidth / 2 - 1 - x % (kWidth / 2));
        if (joint < 2) col = {0.22f, 0.22f, 0.22f, 1.0f};
        c.set(x, y, col);
    });
    return c;
}

// Road paint, 1 m a tile: white (the material tints it) with grain and worn spots.
Canvas paint() {
    constexpr int kSize = 128;
    Canvas c(kSize, kSize, {});
    eachPixel(c, [&](int x, int y, float u, float v) {
        float tone = 0.95f + (hash01(x, y, 51) - 0.5f) * 0.08f;
        if (fractalNoise(u, v, 8, 3, 52) > 0.68f) tone -= 0.3f;
        if (hash01(x, y, 53) > 0.97f) tone -= 0.25f;
        c.set(x, y, {tone, tone, tone, 1.0f});
    });
    return c;
}

// A facade, 4 m wide and 3.2 m (one storey) a tile: two windows with frames and sills
// over a rendered wall. The texel at the left edge half-way up is plain wall: roofs take it.
Canvas facade() {
    constexpr int kSize = 256;
    Canvas c(kSize, kSize, {});
    const Rgba wall{0.9f, 0.9f, 0.9f, 1.0f};
    const Rgba frame{0.96f, 0.96f, 0.95f, 1.0f};
    eachPixel(c, [&](int x, int y, float u, float v) {
        Rgba col = shade(wall, (fractalNoise(u, v, 8, 3, 61) - 0.5f) * 0.06f + (hash01(x, y, 62) - 0.5f) * 0.03f);
        const int wx = x % 128;
        const bool inWindowX = wx >= 30 && wx < 98;
        if (inWindowX && y >= 50 && y < 190) {
            const bool glass = wx >= 36 && wx < 92 && y >= 56 && y < 184 && !(wx >= 62 && wx < 66);
            if (glass) {
                // Sky reflected in the top of the pane, the room's dark below.
                const float t = static_cast<float>(y - 56) / 128.0f;
                col = mix(Rgba{0.55f, 0.68f, 0.82f, 1.0f}, Rgba{0.12f, 0.16f, 0.24f, 1.0f}, std::sqrt(t));
                if (hash01(x / 128, y / 256, 63 + static_cast<std::uint32_t>(x / 128)) > 0.6f)
                    col = mix(col, Rgba{0.95f, 0.82f, 0.5f, 1.0f}, 0.35f);   // a lit room
            } else {
                col = frame;
            }
        }
        if (inWindowX && y >= 190 && y < 198) col = {0.62f, 0.62f, 0.62f, 1.0f};   // sill
        if (y >= 246) col = shade(wall, -0.22f);   // the floor band between storeys
        c.set(x, y, col);
    });
    return c;
}

}  // namespace

std::vector<TextureRecipe> surfaceTextures() {
    return {{"AsphaltTile", asphalt}, {"ConcreteTile", concrete}, {"GrassTile", grass},
            {"KerbStones", kerb}, {"RoadPaint", paint},       {"Facade", facade}};
}

}  // namespace bayline::texgen
