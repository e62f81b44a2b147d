/*
 * Renders a planar reflection each time the object is about to be drawn for a camera. onPreRender
 * drives the work: it fetches a private camera kept for the current viewer, gives it the viewer's
 * settings and a mirrored view, renders into the mirror's texture and passes that to the
 * materials. One texture serves all viewers of a mirror, so it is redrawn for each of them.
 * onDisable releases the texture and the private cameras, and the next render builds them again.
 */
#include "effects/mirror_reflection.hpp"

#include <algorithm>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"

namespace bayline::effects {

// Shared by all mirrors, so a mirror met while another one renders its reflection does not start a
// render of its own; this prevents endless recursion between facing mirrors.
bool MirrorReflection::s_InsideRendering = false;

namespace {
// Incremented before use, so ids start at 1 and 0 can mean "not numbered yet".
int nextMirrorId = 0;

// Clears the flag however the render ends.
struct InsideRendering {
    bool& flag;
    explicit InsideRendering(bool& f) : flag(f) { flag = true; }
    ~InsideRendering() { flag = false; }
    // A copy's destructor would clear the flag while the outer render is still running.
    InsideRendering(const InsideRendering&) = delete;
    InsideRendering& operator=(const InsideRendering&) = delete;
};
}  // namespace

// The normal (a, b, c) must have unit length, or the result also scales. For the plane y = 2,
// given as (0, 1, 0, -2), a point at y = 5 maps to -5 + 4 = -1, as far below the plane as it was
// above.
glm::mat4 MirrorReflection::CalculateReflectionMatrix(const glm::vec4& plane) {
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    glm::mat4 m(1.0f);   // glm is column-major: m[column][row]
    m[0][0] = 1.0f - 2.0f * a * a; m[1][0] = -2.0f * a * b;       m[2][0] = -2.0f * a * c;       m[3][0] = -2.0f * a * d;
    m[0][1] = -2.0f * a * b;       m[1][1] = 1.0f - 2.0f * b * b; m[2][1] = -2.0f * b * c;       m[3][1] = -2.0f * b * d;
    m[0][2] = -2.0f * a * c;       m[1][2] = -2.0f * b * c;       m[2][2] = 1.0f - 2.0f * c * c; m[3][2] = -2.0f * c * d;
    m[0][3] = 0.0f;                m[1][3] = 0.0f;                m[2][3] = 0.0f;                m[3][3] = 1.0f;
    return m;
}

glm::vec4 MirrorReflection::CameraSpacePlane(const render::Camera& camera, const glm::vec3& p, const glm::vec3& n,
                                             float side) const {
    const glm::vec3 offsetPos = p + n * m_ClipPlaneOffset;
    const glm::mat4 m = camera.worldToCameraMatrix();
    const glm::vec3 cpos = glm::vec3(m * glm::vec4(offsetPos, 1.0f));
    // The w of 0 keeps the camera's translation out of the direction. A side of -1 turns the plane
    // to face the other way.
    const glm::vec3 cnormal = glm::normalize(glm::vec3(m * glm::vec4(n, 0.0f))) * side;
    // The last term makes the plane equation zero at cpos.
    return {cnormal, -glm::dot(cpos, cnormal)};
}

void MirrorReflection::onPreRender() {
    auto* surface = getComponent<render::MeshRenderer>();
    auto* system = runtime().service<render::RenderSystem>();
    render::Camera* current = system ? system->currentCamera() : nullptr;
    // Only the first material slot has to be filled; empty slots after it are skipped when the
    // texture is handed out.
    if (!isActiveAndEnabled() || !surface || !surface->enabled() || surface->sharedMaterials().empty() || !surface->sharedMaterials()[0] ||
        !current || s_InsideRendering)
        return;
    InsideRendering inside(s_InsideRendering);

    render::Camera* reflectionCamera = CreateMirrorObjects(*current);
    const glm::vec3 p = transform().position();
    const glm::vec3 n = glm::normalize(transform().up());

    // The light count belongs to the whole render system, so it is remembered here and put back
    // after the mirrored view is drawn.
    const int oldPixelLights = system->settings().pixelLightCount;
    if (m_DisablePixelLights) system->settings().pixelLightCount = 0;

    UpdateCameraModes(*current, reflectionCamera);
    // The offset raises the mirror plane along its normal. For a floor at y = 2 with offset 0.07,
    // w is -2.07, so an eye at y = 5 is mirrored to 4.14 - 5 = -0.86.
    const glm::vec4 plane(n, -glm::dot(n, p) - m_ClipPlaneOffset);
    const glm::mat4 reflection = CalculateReflectionMatrix(plane);
    const glm::vec3 oldPos = current->transform().position();
    const glm::vec3 newPos = glm::vec3(reflection * glm::vec4(oldPos, 1.0f));
    // World points are reflected first and then taken through the viewer's own view matrix.
    reflectionCamera->setWorldToCameraMatrix(current->worldToCameraMatrix() * reflection);

    // Needs the view matrix set just above, since the clip plane must be expressed in the mirrored
    // camera's space.
    const glm::vec4 clipPlane = CameraSpacePlane(*reflectionCamera, p, n, 1.0f);
    reflectionCamera->setProjectionMatrix(current->calculateObliqueMatrix(clipPlane));
    // The excluded layer is masked out whatever the field says: with 24 (layers 3 and 4) only 8
    // (layer 3) remains.
    reflectionCamera->cullingMask = m_ReflectLayers & ~(1 << kNeverReflectedLayer);
    reflectionCamera->targetTexture = m_ReflectionTexture;

    Transform& pose = reflectionCamera->transform();
    pose.setPosition(newPos);
    const glm::vec3 euler = current->transform().eulerAngles();
    pose.setEulerAngles({0.0f, euler.y, euler.z});
    if (auto* renderer = runtime().service<render::Renderer>()) renderer->renderCamera(*reflectionCamera);
    pose.setPosition(oldPos);

    // Done after each render, so a material swapped in since the last one, or a texture just
    // recreated, is picked up.
    handTextureToMaterials(m_ReflectionTexture);
    if (m_DisablePixelLights) system->settings().pixelLightCount = oldPixelLights;
}

// A null texture clears the property, which is how onDisable takes the reflection back.
void MirrorReflection::handTextureToMaterials(const std::shared_ptr<render::RenderTexture>& texture) {
    auto* surface = getComponent<render::MeshRenderer>();
    if (!surface) return;
    for (const auto& material : surface->sharedMaterials())
        if (material && material->hasProperty(kReflectionProperty)) material->setTexture(kReflectionProperty, texture);
}

// Returns the private camera for this viewer, creating it on first use, and makes the texture anew
// when the requested size has changed.
render::Camera* MirrorReflection::CreateMirrorObjects(render::Camera& current) {
    if (id_ == 0) id_ = ++nextMirrorId;
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        render::RenderTextureSettings settings;
        settings.width = settings.height = std::clamp(m_TextureSize, 1, 4096);
        settings.depthBits = 16;
        // The old texture goes when the last material showing it takes the new one.
        m_ReflectionTexture = std::make_shared<render::RenderTexture>("__MirrorReflection" + std::to_string(id_), settings);
        // Remembers the requested size, not the clamped one. A request of 5000 gives a 4096
        // texture, and storing 4096 would recreate it on each render.
        m_OldReflectionTextureSize = m_TextureSize;
    }
    auto found = m_ReflectionCameras.find(&current);
    if (found != m_ReflectionCameras.end()) {
        if (render::Camera* camera = found->second.get()) return camera;
        // The camera behind this entry is gone. The entry has to be erased because emplace below
        // does not replace an existing key.
        m_ReflectionCameras.erase(found);
    }
    GameObject& object = runtime().createObject("Mirror Refl Camera id" + std::to_string(id_) + " for " +
                                                std::to_string(m_ReflectionCameras.size() + 1));
    auto& camera = object.addComponent<render::Camera>();
    camera.setEnabled(false);   // it draws only when the mirror asks
    object.transform().setPosition(transform().position());
    object.transform().setRotation(transform().rotation());
    m_ReflectionCameras.emplace(&current, Ref<render::Camera>(&camera));
    return &camera;
}

// Copied again for each render, so a change to the viewer's lens or background shows in the
// mirror. Matrices, culling mask and target are left to onPreRender, which sets them afterwards.
void MirrorReflection::UpdateCameraModes(const render::Camera& source, render::Camera* destination) {
    if (!destination) return;
    destination->clearFlags = source.clearFlags;
    destination->backgroundColor = source.backgroundColor;
    destination->farClipPlane = source.farClipPlane;
    destination->nearClipPlane = source.nearClipPlane;
    destination->orthographic = source.orthographic;
    destination->fieldOfView = source.fieldOfView;
    destination->setAspect(source.aspect());
    destination->orthographicSize = source.orthographicSize;
}

void MirrorReflection::onDisable() {
    // Must come before the references are dropped and applies only if a texture was made, so a
    // mirror that never rendered leaves its materials untouched.
    if (m_ReflectionTexture) handTextureToMaterials(nullptr);
    m_ReflectionTexture.reset();
    m_OldReflectionTextureSize = 0;
    for (auto& [viewer, camera] : m_ReflectionCameras)
        if (render::Camera* c = camera.get()) runtime().destroyImmediate(c->gameObject());
    m_ReflectionCameras.clear();
}

}  // namespace bayline::effects
