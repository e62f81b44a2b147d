/*
 * Holds a float RGBA image and the noise and stroke drawing that fill it. Painters set pixels
 * directly or call drawGlyph, which turns a character into line segments, measures each pixel's
 * distance to them and blends the colour in. Noise is built in layers: hash01 gives lattice
 * values, valueNoise interpolates them and fractalNoise sums octaves. Colours may leave 0..1 while
 * painting, since clamping waits until bytes() converts them for writePng.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_write.h>

namespace bayline::texgen {

// Alpha is interpolated like the colour channels, and t is not clamped here.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float by) { return {c.r + by, c.g + by, c.b + by, c.a}; }

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

Rgba Canvas::at(int x, int y) const {
    // The remainder keeps the sign of x, hence the added width: at width 128, -1 gives -1, then
    // 127.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::set(int x, int y, Rgba c) {
    // Wrapping: whatever is painted over an edge comes back on the other side, so it tiles.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

// The colour's own alpha is a target, not an opacity: full coverage replaces the pixel, alpha
// included.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    if (coverage <= 0.0f) return;
    set(x, y, mix(at(x, y), c, coverage));
}

std::vector<std::uint8_t> Canvas::bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Rgba& p : pixels_) out.insert(out.end(), {byte(p.r), byte(p.g), byte(p.b), byte(p.a)});
    return out;
}

float hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;   // lowbias32 finaliser
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Keeping the top 24 bits lets a float hold the value exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float valueNoise(float u, float v, int cellsX, int cellsY, std::uint32_t seed) {
    const float x = u * static_cast<float>(cellsX);
    const float y = v * static_cast<float>(cellsY);
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // Smoothstep flattens the slope at the lattice lines, so cell borders don't show as creases;
    // 0.25 becomes about 0.156.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    auto corner = [&](int dx, int dy) {
        // The last cell borrows its far corners from the first: with 8 cells, index 7 + 1 wraps to
        // 0, which makes opposite edges match.
        return hash01(((ix + dx) % cellsX + cellsX) % cellsX, ((iy + dy) % cellsY + cellsY) % cellsY, seed);
    };
    const float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    const float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

// Each octave doubles the cells, halves the weight and shifts the seed so layers don't repeat one
// another. Whole cell counts keep the sum tiling. Dividing by the total weight (0.875 for three
// octaves) restores the range; octaves must be at least 1, or this is 0/0.
float fractalNoise(float u, float v, int cells, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(u, v, cells, cells, seed + static_cast<std::uint32_t>(o) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        cells *= 2;
    }
    return sum / total;
}

namespace {

struct Stroke {
    float x0, y0, x1, y1;
};

// Straight strokes, with round parts as short chords: enough for a bold sign face.
std::vector<Stroke> strokes(char glyph) {
    // Angles run anticlockwise with y up, so a falling range such as 90 to -90 sweeps clockwise
    // through the right-hand side.
    auto arc = [](std::vector<Stroke>& out, float cx, float cy, float rx, float ry, float fromDeg, float toDeg) {
        const int steps = 12;
        const float kDeg = 3.14159265f / 180.0f;
        for (int i = 0; i < steps; ++i) {
            const float a0 = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps) * kDeg;
            const float a1 = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i + 1) / steps) * kDeg;
            out.push_back({cx + rx * std::cos(a0), cy + ry * std::sin(a0), cx + rx * std::cos(a1), cy + ry * std::sin(a1)});
        }
    };
    std::vector<Stroke> s;
    switch (glyph) {
        case 'P':
            s = {{0.2f, 0.0f, 0.2f, 1.0f}, {0.2f, 1.0f, 0.55f, 1.0f}, {0.2f, 0.45f, 0.55f, 0.45f}};
            // The bowl's ends, at heights 1.0 and 0.45, land on the ends of the two horizontal
            // strokes.
            arc(s, 0.55f, 0.725f, 0.275f, 0.275f, 90.0f, -90.0f);
            break;
        case '1': s = {{0.55f, 0.0f, 0.55f, 1.0f}, {0.55f, 1.0f, 0.3f, 0.8f}, {0.3f, 0.0f, 0.8f, 0.0f}}; break;
        case '2':
            arc(s, 0.5f, 0.72f, 0.3f, 0.28f, 160.0f, -30.0f);
            // Starts where the arc stops: at -30 degrees it reaches about (0.76, 0.58).
            s.push_back({0.76f, 0.58f, 0.2f, 0.0f});
            s.push_back({0.2f, 0.0f, 0.82f, 0.0f});
            break;
        case '3':
            arc(s, 0.5f, 0.75f, 0.28f, 0.25f, 150.0f, -90.0f);
            arc(s, 0.5f, 0.26f, 0.31f, 0.26f, 90.0f, -150.0f);
            break;
        case '4': s = {{0.65f, 0.0f, 0.65f, 1.0f}, {0.65f, 1.0f, 0.15f, 0.3f}, {0.15f, 0.3f, 0.85f, 0.3f}}; break;
        case '5':
            s = {{0.78f, 1.0f, 0.25f, 1.0f}, {0.25f, 1.0f, 0.22f, 0.55f}};
            arc(s, 0.5f, 0.32f, 0.32f, 0.32f, 135.0f, -150.0f);
            break;
        case '6':
            arc(s, 0.5f, 0.3f, 0.3f, 0.3f, 0.0f, 360.0f);
            arc(s, 0.62f, 0.45f, 0.42f, 0.55f, 80.0f, 180.0f);
            break;
        case '7': s = {{0.2f, 1.0f, 0.8f, 1.0f}, {0.8f, 1.0f, 0.38f, 0.0f}}; break;
        case '8':
            arc(s, 0.5f, 0.76f, 0.24f, 0.24f, 0.0f, 360.0f);
            arc(s, 0.5f, 0.27f, 0.3f, 0.27f, 0.0f, 360.0f);
            break;
        case '9':
            arc(s, 0.5f, 0.7f, 0.3f, 0.3f, 0.0f, 360.0f);
            arc(s, 0.38f, 0.55f, 0.42f, 0.55f, -100.0f, 0.0f);
            break;
        // An unknown character yields no strokes, and drawGlyph then paints nothing.
        default: break;
    }
    return s;
}

float segmentDistance(const Stroke& s, float x, float y) {
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? ((x - s.x0) * dx + (y - s.y0) * dy) / len2 : 0.0f;
    // Clamping to the segment's ends gives strokes round caps; a zero-length segment counts as a
    // point.
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = x - (s.x0 + dx * t), ey = y - (s.y0 + dy * t);
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

void drawGlyph(Canvas& c, char glyph, float x0, float y0, float w, float h, float halfWidth, Rgba colour) {
    const float pixel = 1.0f / h;
    const auto list = strokes(glyph);
    // The 20% margin leaves room for the stroke's thickness, as centre lines can lie on the box's
    // edge.
    for (int py = static_cast<int>(y0 - h * 0.2f); py < static_cast<int>(y0 + h * 1.2f); ++py)
        for (int px = static_cast<int>(x0 - w * 0.2f); px < static_cast<int>(x0 + w * 1.2f); ++px) {
            // Glyph space: x right over the width, y up over the height.
            const float gx = (static_cast<float>(px) + 0.5f - x0) / w;
            const float gy = 1.0f - (static_cast<float>(py) + 0.5f - y0) / h;
            float d = 1e9f;
            for (const auto& s : list) {
                // Strokes live in a square-ish box: measure in the height's units.
                const Stroke scaled{s.x0 * w / h, s.y0, s.x1 * w / h, s.y1};
                // Taking the nearest stroke before blending once stops soft edges from building up
                // where strokes meet.
                d = std::min(d, segmentDistance(scaled, gx * w / h, gy));
            }
            // Coverage falls from 1 to 0 across one pixel centred on the stroke's edge. With h =
            // 80 and halfWidth = 0.085 the edge is 6.8 pixels out: coverage is 1 at 6.3, 0.5 at
            // 6.8 and 0 at 7.3.
            c.blend(px, py, colour, (halfWidth - d) / pixel + 0.5f);
        }
}

bool writePng(const std::filesystem::path& file, const Canvas& canvas) {
    const std::vector<std::uint8_t> bytes = canvas.bytes();
    // Rows are packed without padding, so the stride is four bytes per pixel times the width.
    return stbi_write_png(file.string().c_str(), canvas.width(), canvas.height(), 4, bytes.data(), canvas.width() * 4) != 0;
}

}  // namespace bayline::texgen
