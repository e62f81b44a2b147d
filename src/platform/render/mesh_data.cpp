/*
 * Builds triangle meshes in memory, either from formulas for the built-in shapes or from the text
 * of an OBJ model. Both paths append to a MeshData through addVertex, whose returned index is what
 * the triangle lists are made of. The shape builders don't care which way round a triangle comes
 * out: makePrimitive and loadObjFile both finish with orientTriangles, which swaps corners until
 * the winding agrees with the vertex normals. Normals must therefore be right before that last
 * step, and loadObjFile fills in absent ones first.
 */
#include "platform/render/mesh_data.hpp"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/parse_number.hpp"

namespace bayline::render {

namespace {

constexpr float kPi = 3.14159265358979f;
// Must stay divisible by 4, because roundBody takes a quarter of it as the latitude steps of one
// hemisphere.
constexpr int kRoundSegments = 32;   // around cylinders, spheres and capsules

// Never looks for an equal vertex to reuse, so faces meeting at a hard edge keep separate normals.
std::uint32_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back(Vertex{p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A flat rectangle from origin along the texture axes s (to the viewer's right) and t (up),
// its normal n.
void addQuad(MeshData& m, glm::vec3 origin, glm::vec3 s, glm::vec3 t, glm::vec3 n) {
    const std::uint32_t a = addVertex(m, origin, n, {0, 0});
    const std::uint32_t b = addVertex(m, origin + s, n, {1, 0});
    const std::uint32_t c = addVertex(m, origin + s + t, n, {1, 1});
    const std::uint32_t d = addVertex(m, origin + t, n, {0, 1});
    // Two triangles sharing the diagonal a-c. For the Quad primitive s x t is +z while n is -z, so
    // orientTriangles swaps both.
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Rows of rings joined into a band; ring r has kRoundSegments + 1 vertices (a seam copy).
void joinRings(MeshData& m, std::uint32_t first, int rings) {
    // Counts the seam copy too: 33 vertices from one ring to the next.
    const std::uint32_t stride = kRoundSegments + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kRoundSegments); ++i) {
            // With first = 0, r = 0 and i = 0 this gives a = 0, b = 1, c = 33, d = 34, so
            // triangles 0 1 34 and 0 34 33. At i = 31, b is the seam copy 32 and not vertex 0,
            // which lets u run on to 1 instead of falling back to 0.
            const std::uint32_t a = first + r * stride + i, b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
}

// A ring of vertices around y at height y with the given radius; normals from normalFor.
template <typename NormalFor>
void addRing(MeshData& m, float y, float radius, float v, NormalFor normalFor) {
    // The <= adds the seam copy: i = 0 and i = 32 share a position but carry u = 0 and u = 1.
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kRoundSegments;
        const glm::vec3 p(std::cos(a) * radius, y, std::sin(a) * radius);
        addVertex(m, p, normalFor(p), {static_cast<float>(i) / kRoundSegments, v});
    }
}

// A disc of radius 0.5 fanned around its centre. It has its own rim vertices because the side
// wall's normals point outwards while these point along y. Top and bottom are fanned in the same
// order; orientTriangles turns the top one over.
void addCap(MeshData& m, float y, bool up) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const std::uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kRoundSegments;
        addVertex(m, {std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kRoundSegments); ++i)
        m.indices.insert(m.indices.end(), {centre, first + i, first + i + 1});
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by stretch / 2
// (0 for a sphere, 1 for the capsule's straight middle).
MeshData roundBody(float stretch) {
    MeshData m;
    // 8 steps, so 9 rings per hemisphere and 18 in the whole body.
    const int halfRings = kRoundSegments / 4;   // latitude steps per hemisphere
    const std::uint32_t first = 0;
    int rings = 0;
    auto addLatitude = [&](float lat, float centreY, float v) {
        const float y = std::sin(lat) * 0.5f;
        // The normal is measured from the centre of this ring's own hemisphere, not from the
        // origin; otherwise a capsule's ends would be shaded as if they were stretched.
        addRing(m, centreY + y, std::cos(lat) * 0.5f, v,
                [centreY](glm::vec3 p) { return glm::normalize(p - glm::vec3(0, centreY, 0)); });
        ++rings;
    };
    // Total height, used to spread v evenly over y. For a capsule (height 2) the bottom pole gets
    // v = 0, the two equators 0.25 and 0.75, and the top pole 1.
    const float height = 1.0f + stretch;
    for (int r = 0; r <= halfRings; ++r) {   // bottom pole to equator
        const float lat = -kPi / 2 + kPi / 2 * static_cast<float>(r) / halfRings;
        const float y = -stretch / 2 + std::sin(lat) * 0.5f;
        addLatitude(lat, -stretch / 2, (y + height / 2) / height);
    }
    // The equator is laid down a second time. In a capsule the band between the two equators is
    // the straight wall; in a sphere they coincide and that band has no area.
    for (int r = 0; r <= halfRings; ++r) {   // equator to top pole
        const float lat = kPi / 2 * static_cast<float>(r) / halfRings;
        const float y = stretch / 2 + std::sin(lat) * 0.5f;
        addLatitude(lat, stretch / 2, (y + height / 2) / height);
    }
    joinRings(m, first, rings);
    return m;
}

// The side rings have to be added first, since joinRings is told they start at vertex 0. Their
// normals drop y, which keeps the wall's shading horizontal.
MeshData cylinder() {
    MeshData m;
    addRing(m, -1.0f, 0.5f, 0.0f, [](glm::vec3 p) { return glm::normalize(glm::vec3(p.x, 0, p.z)); });
    addRing(m, 1.0f, 0.5f, 1.0f, [](glm::vec3 p) { return glm::normalize(glm::vec3(p.x, 0, p.z)); });
    joinRings(m, 0, 2);
    addCap(m, 1.0f, true);
    addCap(m, -1.0f, false);
    return m;
}

// Gives each face its own four vertices, 24 in all, so that edges stay sharp.
MeshData box() {
    MeshData m;
    const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // t is up on the side faces and forward on the top and bottom; s is the viewer's
        // right for a viewer facing the face (left-handed world).
        const glm::vec3 t = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(0, 1, 0);
        // For the face n = (0, 0, -1), t is +y and s comes out as +x, the same axes as the Quad
        // primitive.
        const glm::vec3 s = -glm::cross(t, n);
        addQuad(m, n * 0.5f - s * 0.5f - t * 0.5f, s, t, n);
    }
    return m;
}

// Every triangle's winding agrees with its vertices' normals (see the header).
void orientTriangles(MeshData& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        // Left unnormalised, as only the sign of the dot product below matters. A triangle without
        // area gives 0 and is left as it is.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

}  // namespace

// Starts from the first vertex instead of zero, so a mesh lying away from the origin is not
// stretched to include it. A mesh without vertices yields a zero box.
Bounds MeshData::bounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices.front().position, vertices.front().position};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

// Plane and Quad are given as a corner and two edges: the plane starts at -5 and runs 10 along x
// and z, which centres it on the origin.
MeshData makePrimitive(Primitive primitive) {
    MeshData m;
    switch (primitive) {
        case Primitive::Box: m = box(); break;
        case Primitive::Plane: addQuad(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}); break;
        case Primitive::Quad: addQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}); break;
        case Primitive::Cylinder: m = cylinder(); break;
        case Primitive::Sphere: m = roundBody(0.0f); break;
        case Primitive::Capsule: m = roundBody(1.0f); break;
    }
    orientTriangles(m);
    return m;
}

// ---------------------------------------------------------------- OBJ files

namespace {

// The position in the file for error messages; line is raised before a line is parsed, so the
// first is 1.
struct ObjReader {
    std::string file;
    int line = 0;
    Error fail(std::string_view what) const { return Error{fmt::format("{}:{}: {}", file, line, what)}; }
};

// Numbers beyond count are ignored, such as a fourth coordinate after v. On false, out may be
// partly filled.
bool parseFloats(std::istringstream& in, float* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
    return true;
}

// "7", "7/2", "7//3", "7/2/3"; negative numbers count back from the latest.
bool parseCorner(std::string_view word, std::size_t counts[3], long out[3]) {
    // The parts are position, texture coordinate and normal, in the order of counts; -1 marks a
    // part that was not given. With 8 positions and 3 normals, "7//3" gives 6, -1, 2.
    out[0] = out[1] = out[2] = -1;
    for (int part = 0; part < 3 && !word.empty(); ++part) {
        const auto slash = word.find('/');
        const std::string_view number = word.substr(0, slash);
        if (!number.empty()) {
            const std::optional<long> v = parseNumber<long>(number);
            if (!v || *v == 0) return false;
            // File numbers start at 1, so 7 becomes 6; with 8 read so far, -1 becomes 7.
            const long index = *v > 0 ? *v - 1 : static_cast<long>(counts[part]) + *v;
            if (index < 0 || index >= static_cast<long>(counts[part])) return false;
            out[part] = index;
        } else if (part == 0) {
            // Only the position is compulsory; an empty texture or normal part just stays -1.
            return false;
        }
        if (slash == std::string_view::npos) break;
        word.remove_prefix(slash + 1);
    }
    return true;
}

}  // namespace

Result<MeshData> loadObjFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    ObjReader r{file.string()};
    if (!in) return Error{fmt::format("{}: cannot be read", r.file)};
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    MeshData m;
    bool anyMissingNormal = false;
    std::string text;
    while (std::getline(in, text)) {
        ++r.line;
        std::istringstream words(text);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        float f[3] = {0, 0, 0};
        if (kind == "v") {
            if (!parseFloats(words, f, 3)) return r.fail("expected three numbers after v");
            positions.emplace_back(-f[0], f[1], f[2]);   // right-handed file, left-handed world
        } else if (kind == "vn") {
            if (!parseFloats(words, f, 3)) return r.fail("expected three numbers after vn");
            const glm::vec3 n(-f[0], f[1], f[2]);
            // A zero vector cannot be normalised, and zero is also the mark for a missing normal
            // further down, so straight up stands in.
            normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0));
        } else if (kind == "vt") {
            if (!parseFloats(words, f, 2)) return r.fail("expected two numbers after vt");
            uvs.emplace_back(f[0], f[1]);
        } else if (kind == "f") {
            // Taken afresh for each face, because negative numbers count back from what has been
            // read up to this line.
            std::size_t counts[3] = {positions.size(), uvs.size(), normals.size()};
            std::vector<std::uint32_t> corners;
            std::string word;
            while (words >> word) {
                long idx[3];
                if (!parseCorner(word, counts, idx))
                    return r.fail(fmt::format("face corner \"{}\" names no vertex read so far", word));
                if (idx[2] < 0) anyMissingNormal = true;
                corners.push_back(addVertex(m, positions[idx[0]], idx[2] >= 0 ? normals[idx[2]] : glm::vec3(0.0f),
                                            idx[1] >= 0 ? uvs[idx[1]] : glm::vec2(0.0f)));
            }
            // A polygon of n corners becomes n - 2 triangles around its first corner: corners 0 1
            // 2 3 give 0 2 1 and 0 3 2.
            if (corners.size() < 3) return r.fail("a face needs at least three corners");
            // The x flip turned the file's anticlockwise faces clockwise: fan them reversed.
            for (std::size_t i = 1; i + 1 < corners.size(); ++i)
                m.indices.insert(m.indices.end(), {corners[0], corners[i + 1], corners[i]});
        }
        // Groups, objects, materials and smoothing groups do not change the shape.
    }
    if (m.indices.empty()) return Error{fmt::format("{}: holds no faces", r.file)};
    if (anyMissingNormal) {
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vertex& a = m.vertices[m.indices[i]];
            Vertex& b = m.vertices[m.indices[i + 1]];
            Vertex& c = m.vertices[m.indices[i + 2]];
            // The direction comes from the winding alone, so the reversed fan above matters here:
            // orientTriangles follows the normals and could not put a wrong one right.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            const glm::vec3 n = glm::length(face) > 0.0f ? glm::normalize(face) : glm::vec3(0, 1, 0);
            // Corners with a normal from the file keep it. Triangles of one polygon share corners,
            // and the first triangle to reach a corner decides its normal.
            for (Vertex* v : {&a, &b, &c})
                if (v->normal == glm::vec3(0.0f)) v->normal = n;
        }
    }
    // Where the file's normals and its winding disagree, the normals win.
    orientTriangles(m);
    return m;
}

}  // namespace bayline::render
