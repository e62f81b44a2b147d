#pragma once
// Meshes on the CPU side: the built-in primitives and model files, ready for upload.
//
// Primitive sizes are those a designer of a phone game expects, in local units:
//   box       1 x 1 x 1, centred
//   plane     10 x 10 in x and z, facing up (+y)
//   quad      1 x 1 in x and y, facing -z (towards a camera looking along +z)
//   cylinder  radius 0.5, height 2 along y, capped
//   sphere    radius 0.5
//   capsule   radius 0.5, height 2 along y
// Triangles wind anticlockwise seen from the side their normal points to, in the numbers
// as written; the renderer picks the front face from each draw's handedness.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace bayline::render {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    [[nodiscard]] glm::vec3 centre() const { return (min + max) * 0.5f; }
    [[nodiscard]] float radius() const { return glm::length(max - min) * 0.5f; }
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;   // triangles
    [[nodiscard]] Bounds bounds() const;
};

[[nodiscard]] MeshData makePrimitive(Primitive primitive);

// A Wavefront OBJ model (positions, normals, texture coordinates, polygons fanned into
// triangles; one mesh for the whole file). Errors name the file and line.
[[nodiscard]] Result<MeshData> loadObjFile(const std::filesystem::path& file);

}  // namespace bayline::render
