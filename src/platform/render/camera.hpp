#pragma once
// Camera: what a view shows and where on the screen it goes.
//
// World space is left-handed as everywhere in the engine: a camera looks along its
// object's forward (+z), up is +y. The matrices handed out follow OpenGL (view space
// looks down -z, clip depth -1..1), so the drawing backend uses them as they are.
// Screen points are pixels with the origin at the bottom left of the screen.
#include <array>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"

namespace bayline {
class Runtime;
}

namespace bayline::render {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};   // unit length
    [[nodiscard]] glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    float fieldOfView = 60.0f;          // vertical, degrees
    float nearClipPlane = 0.3f;         // metres
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;      // half the view height, metres
    float depth = 0.0f;                 // cameras draw in rising depth; higher ones on top
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};   // viewport x, y, width, height as parts of the target
    int cullingMask = -1;               // bit n shows layer n
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture;   // null: the screen

    // The enabled camera on an active object tagged "MainCamera", if any.
    [[nodiscard]] static Camera* main(const Runtime& runtime);

    [[nodiscard]] bool showsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1); }

    // Pixel size of what this camera draws into: its target texture, else the screen.
    [[nodiscard]] glm::vec2 targetSize() const;
    // The viewport in pixels (x, y, width, height), rect clamped to the target.
    [[nodiscard]] glm::vec4 pixelRect() const;
    // Width over height of the viewport unless set explicitly.
    [[nodiscard]] float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void resetAspect() { aspect_.reset(); }

    [[nodiscard]] glm::mat4 projectionMatrix() const;
    // An explicit projection (an oblique one for a mirror) replaces the one the fields
    // describe until reset.
    void setProjectionMatrix(const glm::mat4& m) { projection_ = m; }
    void resetProjectionMatrix() { projection_.reset(); }
    [[nodiscard]] glm::mat4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const glm::mat4& m) { worldToCamera_ = m; }
    void resetWorldToCameraMatrix() { worldToCamera_.reset(); }
    [[nodiscard]] glm::mat4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

    // x, y in viewport parts (0..1 across this camera's rect); z the distance in front of
    // the camera along its forward axis (negative behind it).
    [[nodiscard]] glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    // x, y in screen pixels; z as above.
    [[nodiscard]] glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // The world point at screen pixel (x, y), z metres in front of the camera.
    [[nodiscard]] glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    [[nodiscard]] glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    // A ray from the near plane through the screen pixel, for picking.
    [[nodiscard]] Ray screenPointToRay(const glm::vec2& screen) const;
    [[nodiscard]] Ray viewportPointToRay(const glm::vec2& viewport) const;

    // This camera's projection with its near plane replaced by clipPlane (a, b, c, d in
    // camera space: a*x + b*y + c*z + d = 0, facing what should stay visible).
    [[nodiscard]] glm::mat4 calculateObliqueMatrix(const glm::vec4& clipPlane) const;

private:
    [[nodiscard]] glm::vec3 unprojectViewport(const glm::vec2& viewport, float ndcDepth) const;

    std::optional<float> aspect_;
    std::optional<glm::mat4> projection_;
    std::optional<glm::mat4> worldToCamera_;
};

}  // namespace bayline::render

namespace bayline {
template <>
struct EnumNames<render::CameraClearFlags> {
    static constexpr std::array entries{std::pair{render::CameraClearFlags::Skybox, "Skybox"},
                                        std::pair{render::CameraClearFlags::SolidColor, "SolidColor"},
                                        std::pair{render::CameraClearFlags::Depth, "Depth"},
                                        std::pair{render::CameraClearFlags::Nothing, "Nothing"}};
};
}  // namespace bayline
