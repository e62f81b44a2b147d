#pragma once
// A small RGBA canvas with the tools the texture painters share: seeded noise that tiles
// with the texture, and strokes for glyphs. Only integer hashing and basic float
// arithmetic are used, so every run on every build gives the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bayline::texgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

[[nodiscard]] Rgba mix(Rgba a, Rgba b, float t);
[[nodiscard]] Rgba shade(Rgba c, float by);   // adds `by` to each colour channel

class Canvas {
public:
    Canvas(int width, int height, Rgba fill);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgba at(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Blends c over the pixel with the given coverage (0..1).
    void blend(int x, int y, Rgba c, float coverage);
    // 8-bit RGBA, top row first.
    [[nodiscard]] std::vector<std::uint8_t> bytes() const;

private:
    int width_, height_;
    std::vector<Rgba> pixels_;
};

// A hash of integer lattice coordinates to 0..1.
[[nodiscard]] float hash01(int x, int y, std::uint32_t seed);
// Smooth value noise over a lattice of `cells` cells across the texture's width and height,
// wrapping so the texture tiles; u, v in 0..1.
[[nodiscard]] float valueNoise(float u, float v, int cellsX, int cellsY, std::uint32_t seed);
// Several octaves of value noise, about 0..1.
[[nodiscard]] float fractalNoise(float u, float v, int cells, int octaves, std::uint32_t seed);

// Paints a glyph ("P" and the digits 1 to 9, bold strokes) into the rectangle
// [x0, x0 + w) x [y0, y0 + h) (pixels, y down); halfWidth is the stroke's half-width as a
// fraction of the height.
void drawGlyph(Canvas& c, char glyph, float x0, float y0, float w, float h, float halfWidth, Rgba colour);

[[nodiscard]] bool writePng(const std::filesystem::path& file, const Canvas& canvas);

}  // namespace bayline::texgen
