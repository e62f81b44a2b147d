#include "platform/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/texture.hpp"

namespace bayline::render {

namespace {
float sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }
}  // namespace

Camera* Camera::main(const Runtime& runtime) {
    for (Camera* c : runtime.findObjectsOfType<Camera>())
        if (c->gameObject().tag == "MainCamera") return c;
    return nullptr;
}

glm::vec2 Camera::targetSize() const {
    if (targetTexture) return {targetTexture->width(), targetTexture->height()};
    if (const auto* system = runtime().service<RenderSystem>()) return glm::vec2(system->screenSize());
    return glm::vec2(RenderSystem::kDefaultScreen);
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 size = targetSize();
    // Parts outside 0..1 are cut off at the target's edges, as the viewport would be.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x, std::max(0.0f, y1 - y0) * size.y};
}

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const glm::vec4 r = pixelRect();
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    if (projection_) return *projection_;
    const float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    if (worldToCamera_) return *worldToCamera_;
    // The camera's pose without scale, then forward (+z) flipped onto OpenGL's -z.
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // w is zero only for a point in the camera's own plane; report it at the centre.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::unprojectViewport(const glm::vec2& viewport, float ndcDepth) const {
    // To view space, so the caller can pick a point by its distance in front.
    const glm::vec4 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, ndcDepth, 1.0f);
    const glm::vec4 view = glm::inverse(projectionMatrix()) * ndc;
    return glm::vec3(view) / view.w;
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec3 nearPoint = unprojectViewport(glm::vec2(viewport), -1.0f);
    const glm::vec3 farPoint = unprojectViewport(glm::vec2(viewport), 1.0f);
    // Points along the line between the planes are linear in view space for both
    // perspective and orthographic projections.
    const float span = -farPoint.z + nearPoint.z;
    const float t = span != 0.0f ? (viewport.z + nearPoint.z) / span : 0.0f;
    const glm::vec3 view = nearPoint + (farPoint - nearPoint) * t;
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    const glm::vec2 viewport(r.z > 0 ? (screen.x - r.x) / r.z : 0.0f, r.w > 0 ? (screen.y - r.y) / r.w : 0.0f);
    return viewportToWorldPoint({viewport, screen.z});
}

Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
    const glm::mat4 toWorld = cameraToWorldMatrix();
    const glm::vec3 nearPoint(toWorld * glm::vec4(unprojectViewport(viewport, -1.0f), 1.0f));
    const glm::vec3 farPoint(toWorld * glm::vec4(unprojectViewport(viewport, 1.0f), 1.0f));
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    const glm::vec4 r = pixelRect();
    return viewportPointToRay({r.z > 0 ? (screen.x - r.x) / r.z : 0.0f, r.w > 0 ? (screen.y - r.y) / r.w : 0.0f});
}

glm::mat4 Camera::calculateObliqueMatrix(const glm::vec4& clipPlane) const {
    // Lengyel's oblique near plane: replace the third row so the near plane becomes
    // clipPlane, while the far plane stays as close to the old one as it can.
    glm::mat4 m = projectionMatrix();
    const glm::vec4 q = glm::inverse(m) * glm::vec4(sign(clipPlane.x), sign(clipPlane.y), 1.0f, 1.0f);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 c = clipPlane * (2.0f * glm::dot(row3, q) / glm::dot(clipPlane, q));
    m[0][2] = c.x - row3.x;
    m[1][2] = c.y - row3.y;
    m[2][2] = c.z - row3.z;
    m[3][2] = c.w - row3.w;
    return m;
}

}  // namespace bayline::render
