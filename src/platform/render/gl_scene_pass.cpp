/*
 * Draws the scene's meshes for one camera, with the lights and the shadow map they need.
 * gatherLights fills lights_, from which drawShadowMap renders depth as seen from the sun and sets
 * shadowMatrix_. drawCamera then collects and sorts the visible draws, runs the before-render
 * callbacks, and draws opaque meshes, sky and blended meshes in that order. For each draw,
 * drawItem picks a lit program variant and uploads what changed. currentProgram_, cameraPass_ and
 * the material noted in each program spare repeated GL calls, so code that binds a program
 * elsewhere has to reset currentProgram_.
 */
#include "platform/render/gl_api.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_backend.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/view_maths.hpp"

namespace bayline::render::gl {

namespace {

// The bounding sphere in world space, for the frustum tests. The longest transformed axis scales
// the radius: a scale of (1, 3, 2) triples it, so the sphere covers the mesh along its most
// stretched side.
void worldSphere(const GpuMesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
    centre = glm::vec3(model * glm::vec4(mesh.bounds.centre(), 1.0f));
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    radius = mesh.bounds.radius() * scale;
}

void uniform(int location, glm::vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

// Rebuilds lights_ from nothing, so a light that was removed or dimmed to 0 is gone the next time.
// It has to run before the shadow map and the cameras, which read the result.
void Backend::gatherLights() {
    lights_ = FrameLights{};
    float brightest = 0.0f;
    for (Light* l : runtime_.findObjectsOfType<Light>()) {
        const float intensity = l->effectiveIntensity();
        if (intensity <= 0.0f) continue;
        const glm::vec3 colour = toLinear(l->color) * intensity;
        const Transform& t = l->transform();
        if (l->type == LightType::Directional) {
            // The brightest directional light is the sun; others are rare enough to leave out.
            if (intensity <= brightest) continue;
            // On equal intensity the light found first stays the sun, because only a brighter one
            // gets here.
            brightest = intensity;
            lights_.hasSun = true;
            lights_.sunDirection = glm::normalize(t.forward());
            lights_.sunColour = colour;
            lights_.shadows = l->shadows;
            continue;
        }
        PointLight p;
        p.position = t.position();
        // Kept above 0 because objectLights divides by the range.
        p.range = std::max(l->range, 0.01f);
        p.colour = colour;
        if (l->type == LightType::Spot) {
            p.spotDirection = glm::normalize(t.forward());
            // The angle spans the whole cone, so its half is compared: 90 degrees gives cos 45,
            // about 0.707. The clamp keeps the half angle between 0.5 and 89.5 degrees, so the
            // cosine stays above 0.
            p.spotCos = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        }
        lights_.points.push_back(p);
    }
}

// Renders the depth of the shadow casters as the sun sees them. The focus camera must not be null,
// and lights_ must already hold the sun's direction. The texture and framebuffer are made on first
// use and kept.
void Backend::drawShadowMap(const Camera* focus) {
    const int size = shadowMapSize_;
    if (!shadowMap_) {
        shadowMap_ = makeTexture();
        glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With compare mode on, a shadow sampler returns the result of a depth comparison instead
        // of the depth, and linear filtering can blend neighbouring results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        shadowFbo_ = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
        // There is no colour attachment, so colour drawing and reading are switched off before the
        // completeness check.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Dropping the texture and clearing shadowsOn_ makes the cameras draw without shadows.
            // The return comes before shadowMatrix_ is touched.
            shadowMap_ = TextureObject{};
            shadowsOn_ = false;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    // A square of the world in front of the focus camera, seen from the sun.
    const float distance = shadowQualityFor(system_ ? system_->settings().qualityLevel : 2).distance;
    const Transform& cam = focus->transform();
    // For a distance of 40 the square reaches 24 to each side of a centre 18 ahead of the camera,
    // so it runs from 6 behind the camera to 42 in front when the sun stands overhead and the
    // camera looks level.
    const float radius = distance * 0.6f;
    glm::vec3 centre = cam.position() + cam.forward() * (distance * 0.45f);
    const glm::vec3 dir = lights_.sunDirection;
    // lookAt needs an up vector that is not parallel to the view direction. With the sun straight
    // overhead, dir is (0, -1, 0), and the z axis takes over.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye sits 3 radii back from the centre and the far plane below lies at 6, so casters well
    // in front of the square, towards the sun, still land in the map.
    glm::mat4 view = glm::lookAt(centre - dir * radius * 3.0f, centre, up);
    // Move the square in whole shadow-map texels, so shadow edges do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(size);
    // The world origin serves as a fixed reference. With a texel of 0.02 and the origin at 0.05 in
    // light space, it is floored to 0.04 and the whole view shifts by -0.01. The offset to the
    // texel grid then stays the same while the camera moves.
    const glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
    const glm::mat4 lightViewProj = projection * view;
    // Maps clip space from -1..1 to the 0..1 of texture coordinates and depth: -1 becomes 0 and 1
    // becomes 1.
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix_ = toTexture * lightViewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Clearing depth obeys the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a surface cast, so neither open meshes nor mirrored transforms need care with
    // winding here.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the sun, so that lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_.program.get());
    // The depth program was bound past useLit, so the cached name no longer holds.
    currentProgram_ = 0;
    glUniformMatrix4fv(depth_.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const Frustum frustum(lightViewProj);
    for (MeshRenderer* r : runtime_.findObjectsOfType<MeshRenderer>()) {
        if (!r->castShadows) continue;
        const auto& materials = r->sharedMaterials();
        // A renderer is skipped only if each of its materials is blended. One opaque or null
        // material, or an empty list, still casts.
        if (!materials.empty() &&
            std::all_of(materials.begin(), materials.end(), [this](const auto& m) { return m && materialState(m).blended; }))
            continue;   // glass and fading obstacles cast no shadow
        const GpuMesh& mesh = meshFor(*r);
        if (mesh.indexCount == 0) continue;
        const glm::mat4 model = r->transform().localToWorld();
        glm::vec3 c;
        float rad = 0.0f;
        worldSphere(mesh, model, c, rad);
        if (!frustum.sees(c, rad)) continue;
        glUniformMatrix4fv(depth_.model, 1, GL_FALSE, glm::value_ptr(model));
        glBindVertexArray(mesh.vao.get());
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills out with one item per visible renderer and material, ordered for drawing. drawCamera
// relies on all opaque items coming before the blended ones, as it switches to blending only once.
void Backend::collectDraws(const Camera& camera, const glm::mat4& viewProj, const glm::mat4& view, std::vector<DrawItem>& out) {
    const Frustum frustum(viewProj);
    for (MeshRenderer* r : runtime_.findObjectsOfType<MeshRenderer>()) {
        if (!camera.showsLayer(r->gameObject().layer)) continue;
        DrawItem item;
        item.renderer = r;
        item.mesh = &meshFor(*r);
        if (item.mesh->indexCount == 0) continue;   // an empty run-time mesh, or none
        item.model = r->transform().localToWorld();
        worldSphere(*item.mesh, item.model, item.centre, item.radius);
        if (!frustum.sees(item.centre, item.radius)) continue;
        // View space looks down negative z, so the sign is turned to make depth grow with
        // distance.
        item.viewDepth = -(view * glm::vec4(item.centre, 1.0f)).z;
        const auto& materials = r->sharedMaterials();
        if (materials.empty()) {
            out.push_back(item);   // no material: drawn in the missing-material look
            continue;
        }
        // Materials beyond the mesh's one part draw over it again, as extra passes.
        for (const auto& m : materials) {
            // The same item is copied out once per material, with only these fields changed. A
            // null entry gets the missing-material look and sorts with the opaque geometry.
            item.material = m ? &materialState(m) : nullptr;
            item.queue = m ? item.material->queue : render_queue::kGeometry;
            item.blended = m && item.material->blended;
            out.push_back(item);
        }
    }
    // Stable, because the passes of one renderer share their depth: with equal queues they keep
    // the order of the material list.
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.queue != b.queue) return a.queue < b.queue;
        // Opaque front to back (the depth test then skips hidden pixels), blended back to front.
        return a.blended ? a.viewDepth > b.viewDepth : a.viewDepth < b.viewDepth;
    });
}

// Drawn after the opaque meshes on the far plane, so the depth test keeps it to the
// pixels they left uncovered.
void Backend::drawSky(const glm::mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    // The cleared depth equals the far plane, so a plain less-than test would reject the sky
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.program.get());
    // Noted here so that the next useLit sees another program in place and binds its own.
    currentProgram_ = sky_.program.get();
    // The inverse leads from clip space back to the world, which gives the sky a view direction
    // for each pixel.
    glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    uniform(sky_.sunDir, lights_.sunDirection);
    uniform(sky_.sunColor, lights_.hasSun ? lights_.sunColour : glm::vec3(0.0f));
    uniform(sky_.zenith, toLinear(env_.zenith));
    uniform(sky_.horizon, toLinear(env_.horizon));
    uniform(sky_.groundColor, toLinear(env_.ground));
    // The three vertices read no buffers, but a core context still wants a vertex array bound for
    // the draw.
    glBindVertexArray(emptyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Returns the program for a variant, bound and carrying this camera's uniforms. Variants are built
// when first asked for. One marked as failed is not tried again; the default variant's program
// draws in its place.
LitProgram& Backend::useLit(LitVariant variant) {
    LitProgram* p = &lit_[variant.index()];
    if (!p->program && !p->failed)
        if (auto r = buildLit(*p, variant); !r) log::error("render", "{}; drawing without that feature", r.error());
    if (p->failed) p = &lit_[LitVariant{}.index()];
    if (p->program.get() != currentProgram_) {
        glUseProgram(p->program.get());
        currentProgram_ = p->program.get();
    }
    // Uniform values stay with a program when another is bound, so each program needs the camera's
    // values once per pass.
    if (p->cameraPass != cameraPass_) setCameraUniforms(*p);
    return *p;
}

void Backend::setCameraUniforms(LitProgram& p) {
    // Marks the program as current for this pass; drawCamera raises the number for each camera,
    // which makes the mark stale again.
    p.cameraPass = cameraPass_;
    p.material = nullptr;   // cache entries may have gone since the last pass
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(camera_.viewProj));
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    uniform(p.cameraPos, camera_.position);
    uniform(p.sunDir, lights_.sunDirection);
    uniform(p.sunColor, lights_.hasSun ? lights_.sunColour : glm::vec3(0.0f));
    // Without a sun the ambient light drops to 60 percent.
    uniform(p.skyAmbient, toLinear(env_.skyAmbient) * (lights_.hasSun ? 1.0f : 0.6f));
    uniform(p.groundAmbient, toLinear(env_.groundAmbient) * (lights_.hasSun ? 1.0f : 0.6f));
    uniform(p.zenith, toLinear(env_.zenith));
    uniform(p.horizon, toLinear(env_.horizon));
    uniform(p.groundColor, toLinear(env_.ground));
    glUniform1f(p.fogDensity, camera_.fogDensity);
    // One texel as a fraction of the map: a size of 2048 gives 1/2048. A size of 0 gives 0 instead
    // of a division by zero.
    const float texel = shadowMapSize_ > 0 ? 1.0f / static_cast<float>(shadowMapSize_) : 0.0f;
    glUniform2f(p.shadowTexel, texel, texel);
}

// Binds the textures on each call but uploads the material's values only when needed. Texture
// units are shared by all programs, so another draw may have changed them, while uniforms belong
// to the program. A null material gives the pink look.
void Backend::setMaterial(LitProgram& p, const MaterialState* m, unsigned mainTex, unsigned reflection, glm::vec4 viewport) {
    glActiveTexture(GL_TEXTURE0);
    if (mainTex) glBindTexture(GL_TEXTURE_2D, mainTex);
    if (reflection) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, reflection);
        glUniform4f(p.viewport, viewport.x, viewport.y, viewport.z, viewport.w);
        glActiveTexture(GL_TEXTURE0);
    }
    // The program keeps the values of the material it drew last in this camera pass.
    if (m && p.material == m && p.materialVersion == m->version) return;
    p.material = m;
    // With no material the pointer kept is null, so the next real material fails the test above
    // and is uploaded in full.
    p.materialVersion = m ? m->version : 0;
    if (!m) {
        // The loud pink of a renderer without a material (drawn unlit).
        glUniform4f(p.color, 1.0f, 0.0f, 0.8f, 1.0f);
        uniform(p.emission, glm::vec3(0.0f));
        glUniform1f(p.alpha, 1.0f);
        return;
    }
    glUniform4fv(p.color, 1, glm::value_ptr(m->colour));
    glUniform4fv(p.texST, 1, glm::value_ptr(m->texST));
    glUniform1f(p.worldUv, m->worldUv);
    glUniform1f(p.gloss, m->gloss);
    glUniform1f(p.specPower, m->specPower);
    glUniform1f(p.metallic, m->metallic);
    glUniform1f(p.reflect, m->reflect);
    uniform(p.emission, m->emission);
    glUniform1f(p.alpha, m->alpha);
    // A location of -1 means the program in use has no paint uniforms, and the whole group is
    // skipped.
    if (m->paint > 0 && p.paintA >= 0) {
        glUniform4fv(p.paintA, 1, glm::value_ptr(m->paintA));
        glUniform4fv(p.paintB, 1, glm::value_ptr(m->paintB));
        glUniform4fv(p.paintC, 1, glm::value_ptr(m->paintC));
        glUniform4fv(p.paintD, 1, glm::value_ptr(m->paintD));
        glUniform4fv(p.secondaryPaint, 1, glm::value_ptr(m->secondaryPaint));
        uniform(p.flakesColor, m->flakesColour);
        glUniform4fv(p.reflectionColor, 1, glm::value_ptr(m->reflectionColour));
        // The five colours go up as one array, so they have to lie next to each other in memory.
        glUniform4fv(p.decalColor, 5, glm::value_ptr(m->decalColours[0]));
    }
}

// Picks the strongest lights for one object from those gathered for the frame. It keeps up to
// pixelLights_ candidates and, once full, replaces the weakest with any better one.
ObjectLights Backend::objectLights(const DrawItem& item) const {
    // The lights that reach the object most, up to the pixel-light count.
    struct Pick {
        float score;
        const PointLight* light;
    };
    // Room for four, so pixelLights_ must not exceed 4.
    Pick picks[4];
    int count = 0;
    for (const PointLight& p : lights_.points) {
        // Measured from the surface of the bounding sphere: a light 10 from the centre of an
        // object of radius 4 counts as 6 away. Inside the sphere the value is negative and is held
        // at 0 below.
        const float d = glm::length(p.position - item.centre) - item.radius;
        if (d > p.range) continue;
        const float x = std::max(d, 0.0f) / p.range;
        // Brightness, weighted towards green, falls with distance relative to the range: divided
        // by 1 at the surface, by 2 at a fifth of the range and by 26 at its end.
        const float score = glm::dot(p.colour, glm::vec3(0.3f, 0.6f, 0.1f)) / (1.0f + 25.0f * x * x);
        if (count < pixelLights_) {
            picks[count++] = {score, &p};
        } else if (count > 0) {
            auto weakest = std::min_element(picks, picks + count, [](const Pick& a, const Pick& b) { return a.score < b.score; });
            if (weakest->score < score) *weakest = {score, &p};
        }
    }
    ObjectLights out;
    out.count = count;
    for (int i = 0; i < count; ++i) {
        const PointLight& p = *picks[i].light;
        out.pos[i] = glm::vec4(p.position, p.range);
        out.colour[i] = glm::vec4(p.colour, 1.0f);
        out.spot[i] = glm::vec4(p.spotDirection, p.spotCos);
    }
    return out;
}

// Only the slots in use are uploaded. Later slots keep values from earlier draws, so the count has
// to go up each time, even when it is 0.
void Backend::setObjectLights(const LitProgram& lit, const ObjectLights& lights) {
    glUniform1i(lit.pointCount, lights.count);
    if (lights.count > 0) {
        glUniform4fv(lit.pointPos, lights.count, glm::value_ptr(lights.pos[0]));
        glUniform4fv(lit.pointColor, lights.count, glm::value_ptr(lights.colour[0]));
        glUniform4fv(lit.pointSpot, lights.count, glm::value_ptr(lights.spot[0]));
    }
}

// Draws one item: it derives the variant from material, textures, lights and shadow settings, then
// sets the uniforms and issues the draw. Depth, blending and culling state come from drawCamera.
void Backend::drawItem(const DrawItem& item, const glm::mat4& view, const glm::vec4& viewport, bool blended) {
    // Before-render callbacks may have changed the material after collectDraws read it, so its
    // state is refreshed here.
    const MaterialState* m = item.material ? &upToDate(*item.material) : nullptr;
    LitVariant variant;
    // True whenever m is null, so the branches below that read m on the lit path never meet a null
    // pointer.
    variant.unlit = !m || m->unlit;
    const unsigned mainTex = m ? textureFor(m->mainTexture, 0) : 0;
    variant.mainTex = mainTex != 0;
    const unsigned reflection = variant.unlit ? 0 : textureFor(m->reflectionTexture, 0);
    variant.reflectionTex = reflection != 0;
    // Blended items do not receive shadows. Mode 2 is the soft look and 1 the hard one.
    if (!variant.unlit && shadowsOn_ && item.renderer->receiveShadows && !blended) variant.shadowMode = shadowsSoft_ ? 2 : 1;
    const ObjectLights lights = variant.unlit ? ObjectLights{} : objectLights(item);
    variant.pointLights = lights.count > 0;
    variant.vertexColor = item.mesh->vertexColors;
    variant.paint = variant.unlit ? 0 : m->paint;
    LitProgram& p = useLit(variant);
    setMaterial(p, m, mainTex, reflection, viewport);
    setObjectLights(p, lights);
    // Meshes wind anticlockwise in their own numbers; a mirroring transform (the engine's
    // left-handed world seen through a GL camera, negative scale, a reflection) turns that.
    const float det = glm::determinant(glm::mat3(view * item.model));
    glFrontFace(det < 0.0f ? GL_CW : GL_CCW);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular under uneven scale. A scale of (2, 1, 1)
    // halves their x part, where the model matrix would double it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glBindVertexArray(item.mesh->vao.get());
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

// Draws one camera into its rectangle of the given framebuffer. The callbacks can lead to nested
// calls, so the draw list is local and the shared camera state is written only after they have
// run.
void Backend::drawCamera(Camera& camera, unsigned framebuffer, glm::ivec2 targetSize) {
    const glm::vec4 rect = camera.pixelRect();
    // A rectangle or target under one pixel has nothing to draw, and the return comes before any
    // callback runs.
    if (rect.z < 1.0f || rect.w < 1.0f || targetSize.x < 1 || targetSize.y < 1) return;
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 viewProj = camera.projectionMatrix() * view;
    std::vector<DrawItem> draws;
    collectDraws(camera, viewProj, view, draws);

    // Before-render work (mirrors render their reflections here) may draw cameras of its
    // own, so it runs before this camera's state is set up.
    Camera* previous = system_ ? system_->currentCamera() : nullptr;
    if (system_) system_->setCurrentCamera(&camera);
    std::vector<GameObject*> notified;
    auto notify = [&notified](GameObject& o) {
        // An object can appear in several draws, one per material, but its components are told
        // once per camera. The camera's own object goes first.
        if (std::find(notified.begin(), notified.end(), &o) != notified.end()) return;
        notified.push_back(&o);
        for (const auto& c : o.components())
            if (c->started() && c->isActiveAndEnabled() && !dynamic_cast<MeshRenderer*>(c.get()) && !dynamic_cast<Camera*>(c.get()))
                c->onPreRender();
    };
    notify(camera.gameObject());
    // The list was made before these calls, so a change of transform, queue or visibility made in
    // them does not alter this camera's list.
    for (const DrawItem& d : draws) notify(d.renderer->gameObject());

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLint x = static_cast<GLint>(rect.x), y = static_cast<GLint>(rect.y);
    const GLsizei w = static_cast<GLsizei>(rect.z), h = static_cast<GLsizei>(rect.w);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear but the scissor does, so a camera with a part of the
    // screen clears only that part.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // A depth clear does nothing while depth writing is off.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;   // the sky follows the opaque meshes
        case CameraClearFlags::SolidColor: {
            const Color& bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    // Each lit variant takes these when the camera first uses it.
    ++cameraPass_;
    currentProgram_ = 0;   // before-render work and other passes used programs of their own
    camera_.viewProj = viewProj;
    camera_.position = camera.transform().position();
    // Fog belongs to the sky's look; cameras with other clear flags draw without it.
    camera_.fogDensity = camera.clearFlags == CameraClearFlags::Skybox ? env_.fogDensity : 0.0f;
    // The shadow map keeps unit 1 for the whole pass; setMaterial uses only units 0 and 2.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowMap_.get() : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass, so that a further material on the same mesh can draw over the
    // first.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const glm::vec4 viewport(rect.x, rect.y, rect.z, rect.w);
    bool blending = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The sky goes between opaque and blended draws: later than the opaque ones so it fills only
    // what they left, earlier than the blended ones so they mix with it. drawSky turns culling
    // off, so it is turned on again here.
    auto beforeBlended = [&] {
        if (camera.clearFlags != CameraClearFlags::Skybox) return;
        drawSky(viewProj);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    };
    for (const DrawItem& d : draws) {
        if (d.blended && !blending) {
            // Runs before blending is enabled, because drawSky switches blending off.
            beforeBlended();
            blending = true;
            glEnable(GL_BLEND);
            // Colour mixes by the source alpha. Alpha has its own factors and adds up as coverage:
            // 0.5 over 0.5 gives 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended items are still tested against opaque depth but write none, so they do not
            // hide one another.
            glDepthMask(GL_FALSE);
        }
        drawItem(d, view, viewport, d.blended);
    }
    // With no blended item the loop never reached the sky, so it is drawn here. Either way it is
    // drawn once.
    if (!blending) beforeBlended();
    // Puts back the state that later passes may rely on; a depth mask left off would also stop
    // later depth clears.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    // Restores the camera that was current before, so a nested call from a callback leaves the
    // outer camera in place.
    if (system_) system_->setCurrentCamera(previous);
}

}  // namespace bayline::render::gl
