/*
 * Turns the running scene, as its main camera sees it, into plain arrays that can be drawn without
 * the engine. captureBareScene gathers lights, ambient colours and camera matrices first, then the
 * sun's shadow projection, because choosing shadow casters and visible meshes depends on them. It
 * then visits the mesh renderers, sharing meshes by name and textures by object, and emits one
 * draw for each material. The draws are sorted last, in the order BareGlFrame relies on. Success
 * returns an empty string; a failure returns its reason and can leave the output partly filled.
 */
#include "bare_scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_look.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_data.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture.hpp"
#include "platform/render/view_maths.hpp"

namespace bayline::bench {

namespace {

using namespace bayline::render;

constexpr int kBlendedQueue = 2500;

// A missing material counts as opaque. Otherwise a late queue or a _Transparency below 0.999 makes
// it blended: queue 2000 with 0.5 blends, queue 2000 with 1.0 does not.
bool drawsBlended(const Material* m) {
    if (!m) return false;
    if (m->renderQueue() >= kBlendedQueue) return true;
    return m->floats().contains("_Transparency") && m->getFloat("_Transparency") < 0.999f;
}

// A spotCos of -2 lies below any real cosine, which tells a light without a cone from a spot
// light.
struct Point {
    glm::vec3 position, colour, spotDirection{0.0f};
    float range, spotCos = -2.0f;
};

struct Mesh {
    int index;
    Bounds bounds;
};

}  // namespace

std::string captureBareScene(Runtime& runtime, glm::ivec2 size, int quality, int pixelLights, BareScene& out) {
    out = BareScene{};
    out.size = size;
    Camera* camera = Camera::main(runtime);
    if (!camera) return "the scene has no main camera";

    // Sun and point lights, as the renderer gathers them.
    bool hasSun = false;
    float brightest = 0.0f;
    LightShadows sunShadows = LightShadows::None;
    out.sunDir = {0.3f, -0.8f, 0.5f};
    std::vector<Point> points;
    for (Light* l : runtime.findObjectsOfType<Light>()) {
        const float intensity = l->effectiveIntensity();
        if (intensity <= 0.0f) continue;
        const glm::vec3 colour = toLinear(l->color) * intensity;
        if (l->type == LightType::Directional) {
            // Keeps the brightest directional light, and the first one found on a tie: intensities
            // 0.8, 1.2 and 1.0 leave the second as the sun.
            if (intensity <= brightest) continue;
            brightest = intensity;
            hasSun = true;
            out.sunDir = glm::normalize(l->transform().forward());
            out.sunColour = colour;
            sunShadows = l->shadows;
            continue;
        }
        // The range is kept above zero because the scoring further down divides by it.
        Point p{l->transform().position(), colour, {}, std::max(l->range, 0.01f)};
        if (l->type == LightType::Spot) {
            p.spotDirection = glm::normalize(l->transform().forward());
            // The spot angle is the full cone, so half of it is used: 60 degrees gives cos(30),
            // about 0.866. Clamping keeps the half angle below 90 degrees and the cosine positive.
            p.spotCos = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        }
        points.push_back(p);
    }
    const gl::Environment env;
    const float ambientScale = hasSun ? 1.0f : 0.6f;
    out.skyAmbient = toLinear(env.skyAmbient) * ambientScale;
    out.groundAmbient = toLinear(env.groundAmbient) * ambientScale;
    out.zenith = toLinear(env.zenith);
    out.horizon = toLinear(env.horizon);
    out.ground = toLinear(env.ground);

    const glm::mat4 view = camera->worldToCameraMatrix();
    out.viewProj = camera->projectionMatrix() * view;
    out.cameraPos = camera->transform().position();
    out.sky = camera->clearFlags == CameraClearFlags::Skybox;
    out.fogDensity = out.sky ? env.fogDensity : 0.0f;

    // The sun's shadow square in front of the camera, snapped to whole texels.
    const gl::ShadowQuality shadow = gl::shadowQualityFor(quality);
    const bool shadowsOn = hasSun && sunShadows != LightShadows::None && shadow.mapSize > 0;
    const bool soft = shadow.soft && sunShadows == LightShadows::Soft;
    if (shadowsOn) {
        out.shadowMapSize = shadow.mapSize;
        // A shadow distance of 50 gives a radius of 30 around a point 22.5 ahead of the camera, so
        // the map covers a square 60 wide.
        const float radius = shadow.distance * 0.6f;
        const glm::vec3 centre = camera->transform().position() + camera->transform().forward() * (shadow.distance * 0.45f);
        const glm::vec3 dir = out.sunDir;
        // lookAt breaks down when the view direction is parallel to up, so a nearly vertical sun
        // switches to the z axis.
        const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // The eye sits three radii back and the depth range below spans six, which puts the centre
        // about halfway through it.
        glm::mat4 lightView = glm::lookAt(centre - dir * radius * 3.0f, centre, up);
        const float texel = 2.0f * radius / static_cast<float>(shadow.mapSize);
        const glm::vec4 origin = lightView * glm::vec4(0, 0, 0, 1);
        // Moves the projection in whole texels so that shadow edges do not shimmer as the camera
        // moves. With a texel of 0.03 and the world origin at x = 1.00, the floor gives 33 texels
        // or 0.99, a shift of -0.01.
        const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
        lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lightView;
        out.lightViewProj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f) * lightView;
        // Maps clip space to texture space by halving and then adding 0.5, so -1 becomes 0 and 1
        // becomes 1.
        out.shadowMatrix =
            glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * out.lightViewProj;
    }

    // Growing a std::map does not move its entries, so the pointers meshOf returns stay valid as
    // more meshes load.
    std::map<std::string, Mesh> meshes;
    std::map<const Texture*, int> textures;
    auto meshOf = [&](const MeshRenderer& r) -> const Mesh* {
        auto it = meshes.find(r.mesh);
        if (it != meshes.end()) return &it->second;
        auto loaded = r.primitive() ? Result<MeshData>(makePrimitive(*r.primitive()))
                                    : loadObjFile(runtime.assets().root() / "models" / r.mesh);
        if (!loaded) return nullptr;
        const MeshData& data = loaded.value();
        BareMesh& m = out.meshes.emplace_back();
        for (const Vertex& v : data.vertices)
            m.vertices.insert(m.vertices.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y});
        m.indices = data.indices;
        return &meshes.emplace(r.mesh, Mesh{static_cast<int>(out.meshes.size()) - 1, data.bounds()}).first->second;
    };
    auto textureOf = [&](const Material* m) -> int {
        auto image = m ? std::dynamic_pointer_cast<Texture2D>(m->mainTexture()) : nullptr;
        if (!image || image->width() <= 0 || image->height() <= 0) return -1;
        // The size is taken before the new texture is appended, so it is the index that texture
        // will have. A material sharing the image finds the entry and copies nothing.
        auto [it, inserted] = textures.try_emplace(image.get(), static_cast<int>(out.textures.size()));
        if (inserted) {
            BareTexture& t = out.textures.emplace_back();
            t.width = image->width();
            t.height = image->height();
            t.rgba.resize(image->pixels().size());
            // Rows are copied in reverse order, as GL takes the first row as the bottom one: with
            // a height of 4, row 0 receives source row 3.
            const std::size_t row = static_cast<std::size_t>(t.width) * 4;
            for (int y = 0; y < t.height; ++y)
                std::memcpy(t.rgba.data() + y * row, image->pixels().data() + (t.height - 1 - y) * row, row);
        }
        return it->second;
    };

    struct Sorted {
        BareDraw draw;
        int queue;
        float depth;
    };
    std::vector<Sorted> sorted;
    bool reflectionTextures = false;   // screen-space reflections are not drawn by the bare programs
    const Frustum cameraFrustum(out.viewProj);
    const Frustum lightFrustum(out.lightViewProj);
    for (MeshRenderer* r : runtime.findObjectsOfType<MeshRenderer>()) {
        // Meshes built while playing (skid marks) change every frame and are not read once:
        // the bare programs leave them out, and the engine's frame carries their cost.
        if (r->runtimeMesh() || r->mesh.empty()) continue;
        const Mesh* mesh = meshOf(*r);
        if (!mesh) return "model " + r->mesh + " does not load";
        const glm::mat4 model = r->transform().localToWorld();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->bounds.centre(), 1.0f));
        // The bounding sphere grows by the largest axis scale, so a scale of (1, 2, 3) triples the
        // radius and the sphere still encloses the mesh.
        const float radius = mesh->bounds.radius() *
                             std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const auto& materials = r->sharedMaterials();

        // One opaque material is enough to cast a shadow. The empty check matters because all_of
        // is true for an empty list, and a mesh without materials is drawn as opaque.
        const bool allBlended = !materials.empty() && std::all_of(materials.begin(), materials.end(), [](const auto& m) { return drawsBlended(m.get()); });
        // Casters are chosen before the camera test, so an object out of view can still throw its
        // shadow into it.
        if (shadowsOn && r->castShadows && !allBlended && lightFrustum.sees(centre, radius)) out.casters.push_back({mesh->index, model});

        if (!camera->showsLayer(r->gameObject().layer) || !cameraFrustum.sees(centre, radius)) continue;
        BareDraw d;
        d.mesh = mesh->index;
        d.model = model;
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling,
        // where the model matrix itself would tilt them.
        d.normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        // An odd number of negative scales, such as (-1, 1, 1), turns the determinant negative and
        // reverses the triangle winding.
        d.mirrored = glm::determinant(glm::mat3(view * model)) < 0.0f;
        // The camera looks down negative z, so a centre at z = -12 has a depth of 12.
        const float depth = -(view * glm::vec4(centre, 1.0f)).z;

        // The point lights reaching the object most, up to the pixel-light count.
        struct Pick {
            float score;
            const Point* light;
        };
        Pick picks[4];
        int count = 0;
        for (const Point& p : points) {
            // Measured to the sphere's surface, so it is negative when the light is inside; the
            // clamp below treats that as distance zero.
            const float dist = glm::length(p.position - centre) - radius;
            if (dist > p.range) continue;
            const float x = std::max(dist, 0.0f) / p.range;
            // Brightness weighted by colour, then faded with distance: full at the surface, 1/7.25
            // at half the range and 1/26 at its end.
            const float score = glm::dot(p.colour, glm::vec3(0.3f, 0.6f, 0.1f)) / (1.0f + 25.0f * x * x);
            if (count < pixelLights) {
                picks[count++] = {score, &p};
            } else if (count > 0) {
                auto weakest = std::min_element(picks, picks + count, [](const Pick& a, const Pick& b) { return a.score < b.score; });
                if (weakest->score < score) *weakest = {score, &p};
            }
        }

        auto add = [&](const Material* m) {
            BareDraw item = d;
            item.blended = drawsBlended(m);
            item.unlit = !m || m->shader() == "Unlit";
            // Unlit and blended draws keep the default shadow mode.
            if (!item.unlit && shadowsOn && r->receiveShadows && !item.blended) item.shadowMode = soft ? 2 : 1;
            if (!m) {
                item.colour = {1.0f, 0.0f, 0.8f, 1.0f};
            } else {
                if (m->getTexture("_ReflectionTex")) reflectionTextures = true;
                const Color c = m->color();
                item.colour = {c.r, c.g, c.b, c.a};
                item.texture = textureOf(m);
                item.texST = {m->mainTextureScale(), m->mainTextureOffset()};
                auto floatOr = [m](std::string_view name, float fallback) { return m->floats().contains(name) ? m->getFloat(name) : fallback; };
                item.gloss = std::clamp(floatOr("_Glossiness", 0.3f), 0.0f, 1.0f);
                // Gloss 0 gives a power of 2, the default 0.3 gives 2^4 = 16, and gloss 1 gives
                // 2^11 = 2048.
                item.specPower = std::exp2(10.0f * item.gloss + 1.0f);
                // Rounded and clamped to 0, 1 or 2, so 1.4 becomes 1.
                item.worldUv = std::clamp(std::round(floatOr("_WorldUV", 0.0f)), 0.0f, 2.0f);
                item.metallic = std::clamp(floatOr("_Metallic", 0.0f), 0.0f, 1.0f);
                item.reflect = std::max(0.0f, floatOr("_ReflectionIntensity", m->shader() == "CarPaint" ? 0.3f : 0.0f));
                if (m->isKeywordEnabled("_EMISSION"))
                    item.emission = toLinear(m->getColor("_EmissionColor")) * std::max(0.0f, floatOr("_Intensity", 1.0f));
                item.alpha = std::clamp(floatOr("_Transparency", 1.0f), 0.0f, 1.0f);
            }
            if (!item.unlit) {
                item.pointCount = count;
                for (int i = 0; i < count; ++i) {
                    item.pointPos[i] = glm::vec4(picks[i].light->position, picks[i].light->range);
                    item.pointColour[i] = glm::vec4(picks[i].light->colour, 1.0f);
                    item.pointSpot[i] = glm::vec4(picks[i].light->spotDirection, picks[i].light->spotCos);
                }
            }
            sorted.push_back({item, m ? m->renderQueue() : render_queue::kGeometry, depth});
        };
        // A renderer without materials still gets one draw, in the missing-material colour.
        if (materials.empty()) add(nullptr);
        for (const auto& m : materials) add(m.get());
    }
    if (reflectionTextures) return "a material draws a reflection texture, which the bare programs do not draw";
    // Opaque draws go first, near to far, so that hidden pixels fail the depth test early; blended
    // ones follow, far to near, so that nearer ones mix over farther ones. The queue outranks
    // depth within both groups, and the stable sort keeps full ties in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.draw.blended != b.draw.blended) return !a.draw.blended;
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.draw.blended ? a.depth > b.depth : a.depth < b.depth;
    });
    for (const Sorted& s : sorted) out.draws.push_back(s.draw);
    return {};
}

}  // namespace bayline::bench
