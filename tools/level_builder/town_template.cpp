/*
 * Expands a TownMap into the JSON value of one template: a root object with groups of boxes,
 * cylinders and spheres for the ground, streets, roundabouts, blocks, bays, ramps and skyline.
 * townTemplate runs one builder after another; each returns a Value or appends to an array, and
 * addGroup hangs the result under the root. Random choices all come from one Scatter passed by
 * reference, so the order of the builders and the number of draws each makes shape everything that
 * follows. Blocks also append to a furniture array they share, which becomes a group of its own
 * once the last block is built.
 */
#include "town_template.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "layout_parts.hpp"

namespace bayline::tools {
namespace {

using namespace parts;
using levelplay::headingDirection;
using levelplay::headingOf;
using levelplay::MapPose;
using levelplay::MapSegment;

constexpr float kPi = 3.14159265358979f;
constexpr float kDegPerRad = 180.0f / kPi;
constexpr float kPaint = 0.006f;          // markings' height above the asphalt
constexpr float kLine = 0.15f;            // a centre line's width
constexpr float kDash = 3.0f;             // centre-line dashes and the gaps between them
constexpr float kKerbHeight = 0.16f;      // a touch above the pavement, so its stones show
constexpr float kKerbWidth = 0.3f;
constexpr float kEntrance = 8.0f;         // the gap a lot or plaza entrance leaves in its pavement
constexpr float kLampSpacing = 20.0f;
constexpr float kGrassMargin = 140.0f;    // fields beyond the town's asphalt on every side
constexpr float kWallDistance = 78.0f;    // the boundary wall this far beyond the asphalt
constexpr float kSkyline = 48.0f;         // towers about this far beyond the asphalt
constexpr float kRampSlab = 0.3f;         // a slope's thickness

const char* const kBuildingPaints[] = {"BuildingLight", "BuildingWarm", "BuildingDark"};

// The vec2's y holds the map's z. Facing north, (0, 1), the right is (1, 0); facing east, (1, 0),
// it is (0, -1).
glm::vec2 rightOf(glm::vec2 forward) { return {forward.y, -forward.x}; }

Value line(std::string name, glm::vec2 from, glm::vec2 to, float width, const char* material = "LineWhite") {
    return segmentBox(std::move(name), MapSegment{from, to}, 0.0f, kPaint, width, material, false);
}

// A box whose top face runs from `from` (at height `y0`) to `to` (at `y1`), `width` across,
// `thickness` deep below that face.
Value slopedBox(std::string name, glm::vec2 from, glm::vec2 to, float y0, float y1, float width, float thickness,
                const char* material, bool solid) {
    // from and to must differ on the ground, since the heading comes from dividing by their
    // distance. A caller with a stretch that may be empty has to leave the call out, as ramp()
    // does for a deck of length 0.
    const glm::vec2 along = to - from;
    const float run = glm::length(along);
    const float pitch = std::atan2(y1 - y0, run);   // up along the heading
    const glm::vec2 f = along / run;
    // The box's centre lies half its thickness below the middle of its top face.
    const glm::vec2 mid = (from + to) * 0.5f + f * (0.5f * thickness * std::sin(pitch));
    // The half thickness is measured at right angles to the sloping face, hence the cosine here
    // and the sine in mid. On the flat this is plainly half a thickness below the top.
    const float midY = (y0 + y1) * 0.5f - 0.5f * thickness * std::cos(pitch);
    Value t(Value::Object{});
    t.set("position", vec3(mid.x, midY, mid.y));
    // A positive turn about x dips the forward end, so the pitch is negated to make the box climb
    // along its heading.
    t.set("rotation", vec3(-pitch * kDegPerRad, headingOf(along), 0.0f));
    // The box is as long as the slope itself, not its shadow on the ground: a run of 9 with a rise
    // of 1.2 needs about 9.08 m.
    t.set("scale", vec3(width, thickness, std::sqrt(run * run + (y1 - y0) * (y1 - y0))));
    Value::Array components{renderer("box", material)};
    if (solid) components.push_back(component("BoxCollider"));
    return object(std::move(name), std::move(t), std::move(components));
}

// A flat box standing on the ground with its top at `top`.
Value slab(std::string name, glm::vec2 center, glm::vec2 size, float bottom, float top, const char* material, bool solid) {
    Value::Array components{renderer("box", material)};
    if (solid) components.push_back(component("BoxCollider"));
    return object(std::move(name), transform(ground(center, (bottom + top) * 0.5f), 0.0f, glm::vec3(size.x, top - bottom, size.y)),
                  std::move(components));
}

// ---- streets ---------------------------------------------------------------------------

// The line across the lane that arrives at `end` travelling along `in`: solid for a stop,
// short dashes for giving way.
void endLine(StreetEnd kind, glm::vec2 end, glm::vec2 in, float width, Value::Array& out) {
    // `in` must be a unit vector pointing out of the street at this end. The line is set back 0.6
    // m against it and covers only the half to the right of the centre line, where arriving cars
    // drive; for a width of 10 it reaches 4.7 m.
    if (kind == StreetEnd::Open) return;
    const glm::vec2 r = rightOf(in);
    const glm::vec2 base = end - in * 0.6f;
    const float reach = width * 0.5f - 0.3f;
    if (kind == StreetEnd::Stop) {
        out.push_back(line(fmt::format("Stop{}", out.size()), base, base + r * reach, 0.4f));
        return;
    }
    // Dashes of 0.6 m start every 1.2 m and must fit whole. A reach of 4.7 gives four, starting at
    // 0.2, 1.4, 2.6 and 3.8.
    for (float s = 0.2f; s + 0.6f <= reach; s += 1.2f)
        out.push_back(line(fmt::format("GiveWay{}", out.size()), base + r * s, base + r * (s + 0.6f), 0.3f));
}

Value::Array streetMarkings(const TownMap& map) {
    Value::Array out;
    for (const auto& s : map.streets) {
        const glm::vec2 d = glm::normalize(s.to - s.from);
        const glm::vec2 r = rightOf(d);
        const float length = glm::length(s.to - s.from);
        // Dashes keep 1.5 m away from both ends. A 20 m street gets three, starting at 1.5, 7.5
        // and 13.5; one shorter than 6 m gets none.
        for (float a = 1.5f; a + kDash <= length - 1.5f; a += 2.0f * kDash)
            out.push_back(line(fmt::format("Centre{}", out.size()), s.from + d * a, s.from + d * (a + kDash), kLine));
        endLine(s.toEnd, s.to, d, s.width, out);
        // Traffic reaching the "from" end travels against the street's direction, so d is negated,
        // which also moves the line to the other half of the road.
        endLine(s.fromEnd, s.from, -d, s.width, out);
        for (const float at : s.crossings) {   // zebra stripes along the street, across its width
            const glm::vec2 c = s.from + d * at;
            // x is the middle of a stripe 0.5 m wide and 3 m long. A width of 10 gives nine
            // stripes, from -4.25 to 3.75.
            for (float x = -s.width * 0.5f + 0.75f; x <= s.width * 0.5f - 0.5f; x += 1.0f)
                out.push_back(line(fmt::format("Zebra{}", out.size()), c + r * x - d * 1.5f, c + r * x + d * 1.5f, 0.5f));
        }
    }
    return out;
}

// ---- roundabouts -----------------------------------------------------------------------

Value roundabout(const TownRoundabout& r, int index, Scatter& scatter) {
    // Because the cylinder is 2 tall, using half the wanted height both as y scale and as centre
    // height stands the disc on the ground. The grass disc is 0.01 m higher and 0.3 m smaller in
    // radius than the kerb disc, so it covers the middle and leaves a rim of stone.
    const float kerb = r.island + kKerbWidth;
    // The cylinder primitive is 1 across and 2 tall.
    Value::Array parts{
        object("Kerb", transform(ground(r.at, kKerbHeight * 0.5f), 0.0f, glm::vec3(2.0f * kerb, kKerbHeight * 0.5f, 2.0f * kerb)),
               {renderer("cylinder", "Kerb")}),
        object("Island", transform(ground(r.at, (kKerbHeight + 0.01f) * 0.5f), 0.0f,
                                   glm::vec3(2.0f * r.island, (kKerbHeight + 0.01f) * 0.5f, 2.0f * r.island)),
               {renderer("cylinder", "Grass")}),
        object("Plinth", transform(ground(r.at, 0.4f), 0.0f, glm::vec3(3.6f, 0.4f, 3.6f)),
               {renderer("cylinder", "Concrete"), component("BoxCollider", {{"size", vec3(0.72f, 1.0f, 0.72f)}})}),
    };
    Value centreTree = tree("Tree", {0.0f, 0.0f}, scatter);
    // The tree is built at the origin and lifted by this holder to 0.8 m, the top of the plinth,
    // whose y scale of 0.4 makes it that tall.
    Value holder = object("OnPlinth", transform({r.at.x, 0.8f, r.at.y}, 0.0f), {}, {std::move(centreTree)});
    parts.push_back(std::move(holder));
    // The kerb's stones are solid: a ring of low boxes the wheels climb.
    constexpr int kPieces = 20;
    // The stones follow the middle of the kerb's width as 20 straight chords of 18 degrees. For an
    // island of 6 the radius is 6.15 and each chord is about 1.92 m long, bending less than 0.08 m
    // inside the true circle.
    const float ring = r.island + kKerbWidth * 0.5f;
    for (int i = 0; i < kPieces; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / kPieces;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kPieces;
        const MapSegment s{r.at + ring * glm::vec2(std::sin(a0), std::cos(a0)), r.at + ring * glm::vec2(std::sin(a1), std::cos(a1))};
        Value piece = segmentBox(fmt::format("KerbStone{}", i), s, 0.0f, kKerbHeight, kKerbWidth, "Kerb", true);
        piece.set("components", Value(Value::Array{component("BoxCollider")}));   // drawn by the round kerb
        parts.push_back(std::move(piece));
    }
    // Shrubs round the plinth.
    for (int i = 0; i < 6; ++i) {
        // The half step puts the shrubs at 30, 90 and so on up to 330 degrees. On an island of 6
        // they stand 4.4 m from the centre, outside the plinth's radius of 1.8.
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / 6.0f;
        const glm::vec2 at = r.at + (r.island - 1.6f) * glm::vec2(std::sin(a), std::cos(a));
        parts.push_back(object(fmt::format("Shrub{}", i), transform(ground(at, 0.55f), 0.0f, glm::vec3(1.5f, 1.0f, 1.5f)),
                               {renderer("sphere", "TreeLeaves")}));
    }
    return object(fmt::format("Roundabout{}", index), Value(), {}, std::move(parts));
}

// ---- blocks ----------------------------------------------------------------------------

// One side of a block: along `along` from `from` for `length`, its outside facing `outward`.
struct Side {
    // sides() starts each side at its low x or low z end and gives along and outward as unit
    // vectors, so a dot product with either is a distance in metres.
    glm::vec2 from;
    glm::vec2 along;
    float length;
    glm::vec2 outward;
};

// The stretches of a side left between its entrances, as [start, end] distances along it.
std::vector<glm::vec2> openStretches(const Side& side, const std::vector<glm::vec2>& entrances) {
    // Each entrance is projected onto the side and opens an 8 m gap centred there; the stretches
    // are what remains. On a 20 m side an entrance at 10 leaves [0, 6] and [14, 20].
    std::vector<glm::vec2> gaps;
    for (glm::vec2 e : entrances) {
        const glm::vec2 rel = e - side.from;
        const float a = glm::dot(rel, side.along);
        const float off = std::abs(glm::dot(rel, side.outward));
        // Entrances are listed for the whole block, so those more than 2.5 m off this side's line,
        // or beyond its ends, are taken to belong to another side.
        if (off < 2.5f && a > 0.0f && a < side.length) gaps.emplace_back(a - kEntrance * 0.5f, a + kEntrance * 0.5f);
    }
    // The sweep below moves one way along the side and needs the gaps in order of their start.
    std::sort(gaps.begin(), gaps.end(), [](glm::vec2 x, glm::vec2 y) { return x.x < y.x; });
    std::vector<glm::vec2> open;
    float at = 0.0f;
    for (glm::vec2 g : gaps) {
        if (g.x > at + 0.1f) open.emplace_back(at, g.x);
        // Taking the maximum copes with overlapping gaps: entrances at 8 and 12 give 4..12 and
        // 8..16, and the sweep goes on from 16. A gap that runs past a corner just leaves nothing
        // there, and slivers of 0.1 m or less are dropped.
        at = std::max(at, g.y);
    }
    if (side.length > at + 0.1f) open.emplace_back(at, side.length);
    return open;
}

// The four sides of a rectangle inset by `inset`; the north and south ones span the whole
// width, the east and west ones fit between them (shortened by `between` at each end).
std::vector<Side> sides(const TownBlock& b, float between) {
    // For a 20 m square at the origin with `between` 3, the north side starts at (-10, 10) and is
    // 20 long, while the east one starts at (10, -7) and is 14 long.
    const glm::vec2 h = b.size * 0.5f;
    const glm::vec2 c = b.center;
    return {
        {{c.x - h.x, c.y + h.y}, {1, 0}, b.size.x, {0, 1}},
        {{c.x - h.x, c.y - h.y}, {1, 0}, b.size.x, {0, -1}},
        {{c.x + h.x, c.y - h.y + between}, {0, 1}, b.size.y - 2.0f * between, {1, 0}},
        {{c.x - h.x, c.y - h.y + between}, {0, 1}, b.size.y - 2.0f * between, {-1, 0}},
    };
}

// Builds a single block. build() moves parts_ out, so call it once per object. The block, asphalt,
// scatter and furniture are held by reference and must outlive the builder, which townTemplate
// ensures by using it up within one expression. The block's own geometry goes into parts_, while
// lamps, trees, planters and bollards go into the shared furniture, whose running size keeps their
// names distinct across blocks.
class BlockBuilder {
public:
    BlockBuilder(const TownBlock& block, int index, const levelplay::MapLot& streets, Scatter& scatter, Value::Array& furniture)
        : b_(block), index_(index), streets_(streets), r_(scatter), furniture_(furniture) {}

    Value build() {
        const bool atRoadLevel = b_.kind == BlockKind::Lot || b_.kind == BlockKind::Plaza;
        const std::vector<glm::vec2> noGaps;
        // Entrances only count for lots and plazas. A park or a block of buildings gets the empty
        // list, so its kerb and pavement run unbroken and it has no bollards, whatever the map
        // lists.
        const auto& gaps = atRoadLevel ? b_.entrances : noGaps;
        if (atRoadLevel) {
            pavementRing(gaps);
            if (b_.kind == BlockKind::Plaza) {
                // The paving is 8 mm thick and has no collider; wheels roll on the ground's
                // collider beneath it.
                parts_.push_back(slab("Paving", b_.center, b_.size - glm::vec2(2.0f * b_.pavement), 0.0f, 0.008f, "Concrete", false));
                plazaCorners();
            }
        } else if (b_.kind == BlockKind::Park) {
            pavementRing(gaps);
            // The lawn fills the area inside the pavement ring up to the pavement's height, and it
            // is solid because the ring itself leaves the middle open.
            parts_.push_back(slab("Lawn", b_.center, b_.size - glm::vec2(2.0f * b_.pavement), -0.05f, kPavementHeight, "Grass", true));
            parkTrees();
        } else {
            // Here one slab covers the whole block, so no ring is needed and the houses stand on
            // it.
            parts_.push_back(slab("Pavement", b_.center, b_.size, -0.05f, kPavementHeight, "Concrete", true));
            houses();
        }
        kerbs(gaps);
        lamps(gaps);
        for (glm::vec2 e : gaps) entranceBollards(e);
        return object(fmt::format("Block{}", index_), Value(), {}, std::move(parts_));
    }

private:
    void pavementRing(const std::vector<glm::vec2>& gaps) {
        const float w = b_.pavement;
        TownBlock inner = b_;
        inner.size -= glm::vec2(w);   // the sides' centre lines, half a pavement in
        // For a 20 m block with a pavement of 3 the centre lines form a 17 m square. The north and
        // south strips grow to 20 and the east and west ones shrink to 14, so the strips meet at
        // the corners without overlapping.
        for (const Side& s : sides(inner, w * 0.5f)) {
            const bool ns = s.along.x != 0.0f;
            const float extra = ns ? w * 0.5f : 0.0f;   // the north and south strips cover the corners
            const Side full{s.from - s.along * extra, s.along, s.length + 2.0f * extra, s.outward};
            for (glm::vec2 o : openStretches(full, gaps)) {
                const glm::vec2 a = full.from + full.along * o.x;
                const glm::vec2 z = full.from + full.along * o.y;
                parts_.push_back(segmentBox(fmt::format("Pavement{}", parts_.size()), MapSegment{a, z}, -0.05f,
                                            kPavementHeight + 0.05f, w, "Concrete", true));
            }
        }
    }

    void kerbs(const std::vector<glm::vec2>& gaps) {
        TownBlock edge = b_;
        // Shrinking by a whole kerb width puts the centre line half a kerb in, so the stones end
        // flush with the block's edge. They overlap the pavement and have no collider of their
        // own, as the pavement under them is solid.
        edge.size -= glm::vec2(kKerbWidth);
        for (const Side& s : sides(edge, kKerbWidth * 0.5f)) {
            const bool ns = s.along.x != 0.0f;
            const float extra = ns ? kKerbWidth * 0.5f : 0.0f;
            const Side full{s.from - s.along * extra, s.along, s.length + 2.0f * extra, s.outward};
            for (glm::vec2 o : openStretches(full, gaps))
                parts_.push_back(segmentBox(fmt::format("Kerb{}", parts_.size()),
                                            MapSegment{full.from + full.along * o.x, full.from + full.along * o.y}, 0.0f,
                                            kKerbHeight, kKerbWidth, "Kerb", false));
        }
    }

    // Lamps near the kerb facing the street, with a tree between two lamps on the
    // houses' pavements; a side that faces the fields has none.
    void lamps(const std::vector<glm::vec2>& gaps) {
        TownBlock edge = b_;
        // Lamps stand 0.7 m in from the block's edge.
        edge.size -= glm::vec2(1.4f);
        for (const Side& s : sides(edge, 0.7f)) {
            if (!facesStreet(s)) continue;
            // A side has at least one lamp, and each stands in the middle of its share. A 48.6 m
            // line gets two, 24.3 m apart, at 12.15 and 36.45.
            const int count = std::max(1, static_cast<int>(s.length / kLampSpacing));
            const float step = s.length / static_cast<float>(count);
            for (int i = 0; i < count; ++i) {
                const float a = step * (static_cast<float>(i) + 0.5f);
                const glm::vec2 at = s.from + s.along * a;
                if (inGap(at, gaps)) continue;
                furniture_.push_back(lamp(fmt::format("Lamp{}", furniture_.size()), at, headingOf(s.outward)));
                // The tree goes halfway to the next lamp and 0.6 m further from the kerb, so the
                // last lamp of a side has none after it.
                if (b_.kind == BlockKind::Buildings && i + 1 < count)
                    furniture_.push_back(treeAt(s.from + s.along * (a + step * 0.5f) - s.outward * 0.6f, kPavementHeight));
            }
        }
    }

    [[nodiscard]] bool facesStreet(const Side& s) const {
        // Tests a point 3 m outside the middle of the side, relative to the asphalt's centre. With
        // asphalt 132 wide, a side at x = 64 looks at 67, beyond the limit of 66, and gets no
        // lamps.
        const glm::vec2 across = s.from + s.along * (s.length * 0.5f) + s.outward * 3.0f - streets_.center;
        return std::abs(across.x) < streets_.size.x * 0.5f && std::abs(across.y) < streets_.size.y * 0.5f;
    }

    [[nodiscard]] static bool inGap(glm::vec2 at, const std::vector<glm::vec2>& gaps) {
        // Keeps lamps 5 m from an entrance's point: half the gap and 1 m to spare.
        return std::any_of(gaps.begin(), gaps.end(), [&](glm::vec2 g) { return glm::length(g - at) < kEntrance * 0.5f + 1.0f; });
    }

    Value treeAt(glm::vec2 at, float y) {
        // The tree is made at the origin and its holder gives the place and height, since it may
        // stand on a raised pavement or at a plaza's road level.
        Value t = tree("Tree", {0.0f, 0.0f}, r_);
        return object(fmt::format("Tree{}", furniture_.size()), transform({at.x, y, at.y}, 0.0f), {}, {std::move(t)});
    }

    void entranceBollards(glm::vec2 e) {
        const glm::vec2 rel = e - b_.center;
        // Finds which side the entrance is on by comparing its offsets as shares of the block's
        // size. On a 40 by 20 block an entrance at (15, -10) from the centre gives 0.5 against
        // 0.375, so it is on the south side and the bollards are spread along x, 4.4 m to either
        // side.
        const bool ns = std::abs(rel.y) / b_.size.y > std::abs(rel.x) / b_.size.x;
        const glm::vec2 across = ns ? glm::vec2(1, 0) : glm::vec2(0, 1);
        for (const float side : {-1.0f, 1.0f})
            furniture_.push_back(bollard(fmt::format("Bollard{}", furniture_.size()), e + across * (side * (kEntrance * 0.5f + 0.4f))));
    }

    // Houses along the four edges behind the pavement, of varied width and height, with a
    // yard in the middle.
    void houses() {
        const glm::vec2 inner = b_.size - glm::vec2(2.0f * b_.pavement);
        // Two facing rows take at most 45% of the inner size each, so a yard of a tenth or more
        // remains. An inner size of 14 gives houses 6.3 m deep.
        const float depth = std::min(12.0f, inner.y * 0.45f);
        const float sideDepth = std::min(12.0f, inner.x * 0.45f);
        TownBlock plot = b_;
        plot.size = inner;
        int n = 0;
        // Passing the depth as `between` starts the east and west rows behind the north and south
        // ones, so houses do not collide at the corners.
        for (const Side& s : sides(plot, depth)) {
            const bool ns = s.along.x != 0.0f;
            const float d = ns ? depth : sideDepth;
            // The loop steps by each house's width plus a random gap of up to 1.5 m. The last
            // house is cut to what is left, and a rest of 3 m or less stays empty.
            for (float a = 0.0f; a < s.length - 3.0f;) {
                const float width = std::min(r_.next(9.0f, 15.0f), s.length - a);
                const float height = r_.next(7.0f, 19.0f);
                const glm::vec2 at = s.from + s.along * (a + width * 0.5f) - s.outward * (d * 0.5f);
                const glm::vec2 size = ns ? glm::vec2(width, d) : glm::vec2(d, width);
                parts_.push_back(object(fmt::format("House{}", n), transform(ground(at, kPavementHeight + height * 0.5f), 0.0f,
                                                                           glm::vec3(size.x, height, size.y)),
                                        {renderer("box", kBuildingPaints[(index_ + n) % 3]), component("BoxCollider")}));
                // n runs on over all four sides, which keeps the names distinct and the paints
                // rotating; index_ shifts the first paint from block to block.
                ++n;
                a += width + r_.next(0.0f, 1.5f);
            }
        }
    }

    void parkTrees() {
        // The grid starts 2 m inside the pavement, so a shift of up to 1.5 m still leaves the
        // trunk on the lawn. A 20 m block with a pavement of 3 has an inner size of 10 and four
        // spots, at -5 and 3 each way.
        const glm::vec2 inner = b_.size - glm::vec2(2.0f * b_.pavement + 4.0f);
        for (float x = -inner.x * 0.5f; x <= inner.x * 0.5f; x += 8.0f)
            for (float z = -inner.y * 0.5f; z <= inner.y * 0.5f; z += 8.0f) {
                const glm::vec2 at = b_.center + glm::vec2(x + r_.next(-1.5f, 1.5f), z + r_.next(-1.5f, 1.5f));
                if (r_.next(0.0f, 1.0f) < 0.3f) furniture_.push_back(planterAt(at));
                else furniture_.push_back(treeAt(at, kPavementHeight));
            }
    }

    // A tree in each corner of a plaza with a planter either side of it.
    void plazaCorners() {
        // The trees stand 2.5 m inside the pavement, and the two planters lie 3 m from each tree
        // towards the middle, one along x and one along z. All are placed at height 0, as a plaza
        // is at road level.
        const glm::vec2 h = b_.size * 0.5f - glm::vec2(b_.pavement + 2.5f);
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f}) {
                const glm::vec2 corner = b_.center + glm::vec2(sx * h.x, sz * h.y);
                furniture_.push_back(treeAt(corner, 0.0f));
                furniture_.push_back(planterAt(corner - glm::vec2(sx * 3.0f, 0.0f), 0.0f));
                furniture_.push_back(planterAt(corner - glm::vec2(0.0f, sz * 3.0f), 0.0f));
            }
    }

    Value planterAt(glm::vec2 at, float y = kPavementHeight) {
        Value p = planter("Planter", {0.0f, 0.0f});
        return object(fmt::format("Planter{}", furniture_.size()), transform({at.x, y, at.y}, 0.0f), {}, {std::move(p)});
    }

    const TownBlock& b_;
    int index_;
    const levelplay::MapLot& streets_;   // the asphalt: a side beyond it faces the fields
    Scatter& r_;
    Value::Array& furniture_;
    Value::Array parts_;
};

// ---- bays and ramps --------------------------------------------------------------------

void bayRows(const TownMap& map, Scatter& r, Value::Array& bays, Value::Array& cars) {
    for (const auto& row : map.bayRows)
        for (int i = 0; i < row.count; ++i) {
            // Spreads the bays so that the first lies on "from" and the last on "to": eight bays
            // over 21 m are 3 m apart. A single bay sits on "from", which avoids a division by
            // zero.
            const float t = row.count > 1 ? static_cast<float>(i) / static_cast<float>(row.count - 1) : 0.0f;
            const MapPose pose{row.from + (row.to - row.from) * t, row.heading};
            slotLines(pose, row.size, bays);
            // An empty bay uses one draw and a filled one two, so changing a row's share also
            // alters the later rows and the skyline.
            if (r.next(0.0f, 1.0f) < row.filled) {
                MapPose car = pose;
                if (r.next(0.0f, 1.0f) < 0.5f) car.heading += 180.0f;   // some park nose in, some back in
                cars.push_back(carShape(fmt::format("Car{}", cars.size()), car, {}));
            }
        }
    // These follow the random cars in the same array, so the numbering goes on, and their headings
    // are used as written.
    for (const auto& car : map.cars) cars.push_back(carShape(fmt::format("Car{}", cars.size()), car, {}));
}

// Up a slope, across a deck and down again, with yellow lines along both edges.
Value ramp(const TownRamp& ramp, int index) {
    const glm::vec2 f = headingDirection(ramp.heading);
    const glm::vec2 right = rightOf(f);
    // `at` is the middle of the deck. With a run of 9 and a top of 6 each foot lies 12 m away, 24
    // m from end to end.
    const float half = ramp.run + ramp.top * 0.5f;
    const glm::vec2 a = ramp.at - f * half;                       // foot of the way up
    const glm::vec2 b = ramp.at - f * (ramp.top * 0.5f);          // top of the way up
    const glm::vec2 c = ramp.at + f * (ramp.top * 0.5f);
    const glm::vec2 d = ramp.at + f * half;
    Value::Array parts{
        slopedBox("Up", a, b, 0.0f, ramp.rise, ramp.width, kRampSlab, "Asphalt", true),
        slopedBox("Down", c, d, ramp.rise, 0.0f, ramp.width, kRampSlab, "Asphalt", true),
    };
    // The deck is a solid block from the ground up to the rise. Without one, b and c coincide and
    // the two slopes meet in a ridge.
    if (ramp.top > 0.0f)
        parts.push_back(object("Deck", transform(ground(ramp.at, ramp.rise * 0.5f), ramp.heading, glm::vec3(ramp.width, ramp.rise, ramp.top)),
                               {renderer("box", "Asphalt"), component("BoxCollider")}));
    for (const float side : {-1.0f, 1.0f}) {
        // The lines run 0.25 m inside the edges, 2 m from the middle on a ramp 4.5 m wide. Their
        // top faces lie kPaint above the asphalt and they carry no collider.
        const glm::vec2 o = right * (side * (ramp.width * 0.5f - 0.25f));
        const char* name = side < 0 ? "EdgeLeft" : "EdgeRight";
        parts.push_back(slopedBox(fmt::format("{}Up", name), a + o, b + o, kPaint, ramp.rise + kPaint, 0.15f, 0.02f, "LineYellow", false));
        parts.push_back(slopedBox(fmt::format("{}Down", name), c + o, d + o, ramp.rise + kPaint, kPaint, 0.15f, 0.02f, "LineYellow", false));
        // With no deck the line would have zero length, which slopedBox cannot take.
        if (ramp.top > 0.0f)
            parts.push_back(slopedBox(fmt::format("{}Deck", name), b + o, c + o, ramp.rise + kPaint, ramp.rise + kPaint, 0.15f, 0.02f,
                                      "LineYellow", false));
    }
    return object(fmt::format("Ramp{}", index), Value(), {}, std::move(parts));
}

// ---- the town's edge -------------------------------------------------------------------

Value::Array boundary(const TownMap& map) {
    // For asphalt 132 m across the wall stands 144 m from the centre, while the grass reaches 206,
    // so the fields go on behind it.
    const glm::vec2 h = map.ground.size * 0.5f + glm::vec2(kWallDistance);
    const glm::vec2 c = map.ground.center;
    const glm::vec2 corners[] = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
    Value::Array out;
    for (int i = 0; i < 4; ++i)
        out.push_back(segmentBox(fmt::format("Wall{}", i), MapSegment{corners[i], corners[(i + 1) % 4]}, 0.0f, 1.2f, 0.4f,
                                 "Concrete", true));
    return out;
}

// Tall blocks on the fields between the town and its wall, a skyline round the town.
Value::Array skyline(const TownMap& map, Scatter& r) {
    const glm::vec2 h = map.ground.size * 0.5f + glm::vec2(kSkyline);
    // This block is never built; it only lets sides() lay out the rectangle the towers follow.
    // With asphalt 132 m across its sides are 114 m from the centre, between the asphalt's edge at
    // 66 and the wall at 144.
    TownBlock ring;
    ring.center = map.ground.center;
    ring.size = 2.0f * h;
    Value::Array out;
    // The towers' middles start 10 m from a side's first corner, stop 10 m short of the other and
    // are 22 to 34 m apart.
    for (const auto& side : sides(ring, 0.0f))
        for (float a = 10.0f; a < side.length - 10.0f; a += r.next(22.0f, 34.0f)) {
            const float height = r.next(18.0f, 40.0f);
            const glm::vec2 at = side.from + side.along * a + side.outward * r.next(-4.0f, 6.0f);
            out.push_back(object(fmt::format("Tower{}", out.size()), transform(ground(at, height * 0.5f), 0.0f,
                                                                             glm::vec3(r.next(12.0f, 20.0f), height, r.next(12.0f, 20.0f))),
                                 {renderer("box", kBuildingPaints[out.size() % 3]), component("BoxCollider")}));
        }
    return out;
}

}  // namespace

Value townTemplate(const TownMap& map) {
    // The seed is fixed, so the same map gives the same town again. Roundabouts, blocks, bay rows
    // and the skyline draw from it in that order; swapping them changes the result.
    Scatter r(17u);
    Value spawn = object("CarSpawn", transform(ground(map.start.at, kCarRootHeight), map.start.heading));
    spawn.set("template", Value("PlayerCarSpawn"));
    // The asphalt is 0.1 m thick and centred at -0.05, so its top is height 0, on which the other
    // heights rest. The grass top lies at -0.04.
    Value::Array children{
        object("Ground", transform(ground(map.ground.center, -0.05f), 0.0f, glm::vec3(map.ground.size.x, 0.1f, map.ground.size.y)),
               {renderer("box", "Asphalt"), component("BoxCollider")}),
        object("Grass", transform(ground(map.ground.center, -0.09f), 0.0f,   // well below the asphalt: seen from afar they must not fight
                                  glm::vec3(map.ground.size.x + 2.0f * kGrassMargin, 0.1f, map.ground.size.y + 2.0f * kGrassMargin)),
               {renderer("box", "Grass"), component("BoxCollider")}),
        std::move(spawn),
    };
    addGroup(children, "Boundary", boundary(map));
    addGroup(children, "Markings", streetMarkings(map));
    Value::Array roundabouts;
    for (const auto& ring : map.roundabouts) roundabouts.push_back(roundabout(ring, static_cast<int>(roundabouts.size()), r));
    addGroup(children, "Roundabouts", std::move(roundabouts));
    Value::Array blocks;
    // Filled by every block in turn, so it can only be moved into its group after this loop.
    Value::Array furniture;
    for (const auto& block : map.blocks)
        blocks.push_back(BlockBuilder(block, static_cast<int>(blocks.size()), map.ground, r, furniture).build());
    addGroup(children, "Blocks", std::move(blocks));
    Value::Array bays;
    Value::Array cars;
    bayRows(map, r, bays, cars);
    addGroup(children, "Bays", std::move(bays));
    addGroup(children, "ParkedCars", std::move(cars));
    Value::Array ramps;
    for (const auto& rp : map.ramps) ramps.push_back(ramp(rp, static_cast<int>(ramps.size())));
    addGroup(children, "Ramps", std::move(ramps));
    addGroup(children, "Furniture", std::move(furniture));
    // The skyline draws last, so changes to it leave the rest of the town as it was.
    addGroup(children, "Skyline", skyline(map, r));
    return Value(Value::Object{{"schemaVersion", Value(1)}, {"object", object(kTownTemplate, Value(), {}, std::move(children))}});
}

}  // namespace bayline::tools
