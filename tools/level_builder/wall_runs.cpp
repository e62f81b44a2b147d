#include "wall_runs.hpp"

#include <algorithm>
#include <numeric>

#include <glm/glm.hpp>

namespace bayline::tools {
namespace {

using levelplay::MapWall;

float distanceToPiece(glm::vec2 p, const MapWall& w) {
    const glm::vec2 along = w.to - w.from;
    const float t = std::clamp(glm::dot(p - w.from, along) / glm::dot(along, along), 0.0f, 1.0f);
    return glm::length(p - (w.from + t * along));
}

// Which side of the line through a and b the point p lies on (0 on it).
float side(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    const glm::vec2 ab = b - a, ap = p - a;
    return ab.x * ap.y - ab.y * ap.x;
}

bool cross(const MapWall& a, const MapWall& b) {
    return (side(b.from, b.to, a.from) > 0.0f) != (side(b.from, b.to, a.to) > 0.0f) &&
           (side(a.from, a.to, b.from) > 0.0f) != (side(a.from, a.to, b.to) > 0.0f);
}

// Between the centre lines of two pieces; 0 where they cross.
float gapBetween(const MapWall& a, const MapWall& b) {
    if (cross(a, b)) return 0.0f;
    return std::min({distanceToPiece(a.from, b), distanceToPiece(a.to, b), distanceToPiece(b.from, a), distanceToPiece(b.to, a)});
}

bool touch(const MapWall& a, const MapWall& b) {
    return gapBetween(a, b) <= (a.thickness + b.thickness) / 2.0f + kWallTouchSlack;
}

}  // namespace

int countWalls(const std::vector<MapWall>& pieces) {
    // Union-find over the pieces; a map holds a few hundred at most.
    std::vector<std::size_t> wallOf(pieces.size());
    std::iota(wallOf.begin(), wallOf.end(), std::size_t{0});
    auto root = [&wallOf](std::size_t i) {
        while (wallOf[i] != i) i = wallOf[i] = wallOf[wallOf[i]];
        return i;
    };
    int walls = static_cast<int>(pieces.size());
    for (std::size_t a = 0; a < pieces.size(); ++a)
        for (std::size_t b = a + 1; b < pieces.size(); ++b) {
            const std::size_t ra = root(a), rb = root(b);
            if (ra == rb || !touch(pieces[a], pieces[b])) continue;
            wallOf[ra] = rb;
            --walls;
        }
    return walls;
}

}  // namespace bayline::tools
