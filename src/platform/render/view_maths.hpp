#pragma once
// Small maths the renderer shares between its passes (and the bench's bare program, which
// must prepare its frame the same way).
#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/color.hpp"

namespace bayline::render {

// As the shaders' toLinear: gamma 2.
inline glm::vec3 toLinear(glm::vec3 c) {
    c = glm::max(c, glm::vec3(0.0f));
    return c * c;
}
inline glm::vec3 toLinear(const Color& c) { return toLinear(glm::vec3(c.r, c.g, c.b)); }

// The six planes of a view-projection, normals pointing inwards.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    }
    // A sphere at least partly inside.
    [[nodiscard]] bool sees(glm::vec3 centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

}  // namespace bayline::render
