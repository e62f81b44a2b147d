// Signs painted on the ground and on gates; drawn upright in the file (texture coordinate v
// runs up the image), so a bay reads from the side the car comes in and a gate from its front.
#include <algorithm>
#include <cmath>
#include <string>

#include "textures.hpp"

namespace bayline::texgen {

namespace {

// The bay's marking, stretched over the bay: a faint wash over the asphalt, a white frame
// just inside the bay's lines and a large "P" towards its far end. Alpha carries the
// paint, so the ground shows through and the green of an accepted car glows in the paint.
Canvas bay() {
    constexpr int kWidth = 128, kHeight = 256;
    Canvas c(kWidth, kHeight, {1.0f, 1.0f, 1.0f, 0.12f});
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int edge = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
            if (edge >= 7 && edge < 11) c.set(x, y, {1.0f, 1.0f, 1.0f, 0.9f});
            else if (edge < 7) c.set(x, y, {1.0f, 1.0f, 1.0f, 0.0f});
        }
    drawGlyph(c, 'P', 30.0f, 36.0f, 68.0f, 88.0f, 0.075f, {1.0f, 1.0f, 1.0f, 0.95f});
    return c;
}

// A gate's number: a white numeral on a blue rounded plate with a white rim.
Canvas gateNumber(char digit) {
    constexpr int kSize = 128;
    Canvas c(kSize, kSize, {0.98f, 0.55f, 0.08f, 1.0f});   // the gate frame's orange shows past the rounded corners
    const Rgba blue{0.1f, 0.36f, 0.82f, 1.0f};
    const Rgba white{1.0f, 1.0f, 1.0f, 1.0f};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float qx = std::abs(static_cast<float>(x) + 0.5f - 64.0f) - 64.0f + 18.0f;
            const float qy = std::abs(static_cast<float>(y) + 0.5f - 64.0f) - 64.0f + 18.0f;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - 18.0f;   // < 0 inside
            if (d < 0.0f) c.set(x, y, d < -8.0f ? blue : white);
        }
    drawGlyph(c, digit, 38.0f, 24.0f, 52.0f, 80.0f, 0.085f, white);
    return c;
}

}  // namespace

std::vector<TextureRecipe> signTextures() {
    std::vector<TextureRecipe> out{{"BayMarking", bay}};
    for (char d = '1'; d <= '9'; ++d) out.push_back({std::string("Gate") + d, [d] { return gateNumber(d); }});
    return out;
}

}  // namespace bayline::texgen
