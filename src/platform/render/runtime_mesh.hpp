#pragma once
// RuntimeMesh: a mesh game code builds and changes while the game runs (skid marks, trails),
// drawn by a MeshRenderer it is handed to (MeshRenderer::setRuntimeMesh).
//
// Vertices carry a colour that multiplies the material's, alpha included, so a blended
// material fades each vertex by its own alpha. Every set() or clear() raises version(): the
// drawing backend uploads the mesh again only when the version it holds is older. An
// empty mesh draws nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"
#include "platform/render/mesh_data.hpp"

namespace bayline::render {

struct RuntimeVertex {
    glm::vec3 position{0.0f};   // in the space of the renderer's object
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};      // times the material's colour; linear in alpha
};

class RuntimeMesh {
public:
    // The name goes into the errors of set(), so they say whose mesh was refused.
    explicit RuntimeMesh(std::string name) : name_(std::move(name)) {}

    // Replaces the mesh with these triangles (three indices each, wound anticlockwise seen
    // from their front). Refused, leaving the mesh as it was, when the indices are not
    // whole triangles or name a vertex that is not there.
    Result<void> set(std::span<const RuntimeVertex> vertices, std::span<const std::uint32_t> indices);
    void clear();

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::vector<RuntimeVertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return indices_; }
    [[nodiscard]] bool empty() const { return indices_.empty(); }
    [[nodiscard]] Bounds bounds() const { return bounds_; }
    [[nodiscard]] std::uint64_t version() const { return version_; }

private:
    std::string name_;
    std::vector<RuntimeVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace bayline::render
