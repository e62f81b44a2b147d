/*
 * Holds triangle data that game code replaces as a whole. set() checks the input before it changes
 * anything, then copies it, recomputes the bounds and raises the version.
 */
#include "platform/render/runtime_mesh.hpp"

#include <fmt/format.h>

namespace bayline::render {

Result<void> RuntimeMesh::set(std::span<const RuntimeVertex> vertices, std::span<const std::uint32_t> indices) {
    if (indices.size() % 3 != 0)
        return Error{fmt::format("run-time mesh \"{}\": {} indices are not whole triangles (three each)", name_, indices.size())};
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return Error{fmt::format("run-time mesh \"{}\": index {} names vertex {}, but there are {} vertices", name_, i,
                                     indices[i], vertices.size())};
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.assign(indices.begin(), indices.end());
    bounds_ = Bounds{};
    if (!vertices_.empty()) {
        // Starts from the first vertex, not from zero, so the origin is not drawn into the box:
        // positions x = 5 and x = 8 give 5 to 8, not 0 to 8.
        bounds_.min = bounds_.max = vertices_.front().position;
        for (const RuntimeVertex& v : vertices_) {
            bounds_.min = glm::min(bounds_.min, v.position);
            bounds_.max = glm::max(bounds_.max, v.position);
        }
    }
    ++version_;
    return {};
}

void RuntimeMesh::clear() {
    vertices_.clear();
    indices_.clear();
    bounds_ = Bounds{};
    // Emptying counts as a change too; otherwise a holder of the old version would go on drawing
    // the old triangles.
    ++version_;
}

}  // namespace bayline::render
