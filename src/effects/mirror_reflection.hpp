#pragma once
// MirrorReflection: a flat surface (a mirror wall, a polished floor) showing the scene
// mirrored in it. Just before its object is drawn for a camera it renders the scene from
// that camera's mirror image (an oblique near plane cuts away what lies behind the surface)
// into one square render texture and hands it to every material of the object that has a
// "_ReflectionTex" property. The plane passes through the object's position with the
// object's up direction as its normal.
//
// The backend turns the triangle winding from the determinant of each draw's transform, so
// the mirrored view needs no culling flip of its own: one flip, done there.
// A texture a material still shows is not freed under it (the materials share it); when the
// mirror is switched off it takes its texture back from them, so the surface shows no
// stale reflection.
#include <map>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::render {
class Camera;
class RenderTexture;
}  // namespace bayline::render

namespace bayline::effects {

class MirrorReflection : public Component {
public:
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    int m_ReflectLayers = -1;

    static constexpr int kNeverReflectedLayer = 4;
    static constexpr const char* kReflectionProperty = "_ReflectionTex";

    void onPreRender() override;
    void onDisable() override;

    // The reflection across the plane a*x + b*y + c*z + d = 0.
    [[nodiscard]] static glm::mat4 CalculateReflectionMatrix(const glm::vec4& plane);
    // The plane through p with normal n (pushed m_ClipPlaneOffset along n) in the camera's
    // view space, facing `side`.
    [[nodiscard]] glm::vec4 CameraSpacePlane(const render::Camera& camera, const glm::vec3& p, const glm::vec3& n,
                                             float side) const;

    [[nodiscard]] const std::shared_ptr<render::RenderTexture>& reflectionTexture() const { return m_ReflectionTexture; }
    [[nodiscard]] std::size_t reflectionCameraCount() const { return m_ReflectionCameras.size(); }
    [[nodiscard]] static bool insideRendering() { return s_InsideRendering; }

private:
    render::Camera* CreateMirrorObjects(render::Camera& current);
    static void UpdateCameraModes(const render::Camera& source, render::Camera* destination);
    void handTextureToMaterials(const std::shared_ptr<render::RenderTexture>& texture);

    std::map<const render::Camera*, Ref<render::Camera>> m_ReflectionCameras;
    std::shared_ptr<render::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    int id_ = 0;
    static bool s_InsideRendering;
};

// The same mirror under its second scene-file name.
class MirrorReflectionScript final : public MirrorReflection {};

}  // namespace bayline::effects
