/*
 * Draws a captured scene with direct OpenGL calls. The constructor uploads the meshes and
 * textures, then builds the programs and render targets that the look, shadow size and sample
 * count ask for. draw() fills the shadow map first, because the lit pass samples it, then runs the
 * game or flat pass and resolves the samples last. Values shared by the whole scene are set on the
 * programs when they are built, so the scene must stay alive and unchanged while a frame object
 * uses it. A current GL context is needed from construction through destruction.
 */
#include "bare_gl_frame.hpp"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_shaders.hpp"

namespace bayline::bench {

namespace {

namespace shaders = render::gl::shaders;

// Locations 0 and 1 match the position and normal set up in the BareGlFrame constructor. The
// texture coordinates at location 2 are enabled there too but not read here.
const char* const kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() { vNormal = uNormal * aNormal; gl_Position = uMvp * vec4(aPosition, 1.0); })";
const char* const kFlatFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb * (0.4 + 0.6 * max(dot(normalize(vNormal), vec3(0.3, 0.8, -0.5)), 0.0)), 1.0); })";

// GLSL wants #version ahead of other code, so it is put on here and callers can start a body with
// their own #define lines. A failed compile is printed and the shader name still returned, so the
// caller carries on.
GLuint compile(GLenum stage, const std::string& body) {
    const std::string source = "#version 330 core\n" + body;
    const char* text = source.c_str();
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "bare GL program: a shader does not compile: %s\n", log);
    }
    return s;
}

// Writes to the program bound at the time, so glUseProgram has to come first. GL ignores a
// location of -1, which it gives for a name the program does not use.
void set(GLint location, glm::vec3 v) { glUniform3fv(location, 1, glm::value_ptr(v)); }

}  // namespace

unsigned linkBareProgram(const std::string& vertex, const std::string& fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader just flags it; GL frees it along with the program, so no shader
    // names need keeping.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Holds a reference to the scene, not a copy: later frames read its draws, casters and matrices
// again. meshes_ and textures_ keep the scene's order, so the indices in a draw or caster address
// them directly.
BareGlFrame::BareGlFrame(const BareScene& scene, Look look, int samples) : scene_(scene), look_(look), samples_(samples) {
    for (const BareMesh& data : scene.meshes) {
        Mesh& m = meshes_.emplace_back();
        glGenVertexArrays(1, &m.vao);
        // The vertex array records the attribute pointers and the index buffer, so it is bound
        // before either is set up. Drawing a mesh then needs no other buffer bind.
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4), data.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        // Eight floats make a 32-byte vertex: attribute 0 takes three floats at byte 0, attribute
        // 1 three at byte 12, attribute 2 two at byte 24. captureBareScene writes its vertices in
        // this order.
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a * 3 * sizeof(float)));
        }
        m.count = static_cast<int>(data.indices.size());
    }
    glBindVertexArray(0);
    for (const BareTexture& t : scene.textures) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        textures_.push_back(name);
    }

    if (look == Look::Game) {
        skyProgram_ = linkBareProgram(shaders::kSkyVertex, shaders::kSkyFragment);
        glUseProgram(skyProgram_);
        glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(scene.viewProj)));
        set(glGetUniformLocation(skyProgram_, "uSunDir"), scene.sunDir);
        set(glGetUniformLocation(skyProgram_, "uSunColor"), scene.sunColour);
        set(glGetUniformLocation(skyProgram_, "uZenith"), scene.zenith);
        set(glGetUniformLocation(skyProgram_, "uHorizon"), scene.horizon);
        set(glGetUniformLocation(skyProgram_, "uGroundColor"), scene.ground);
        // The core profile refuses to draw without a bound vertex array, even when no attribute is
        // read; the sky's three vertices use this empty one.
        glGenVertexArrays(1, &emptyVao_);
    } else {
        flatProgram_ = linkBareProgram(kFlatVertex, kFlatFragment);
        flatMvp_ = glGetUniformLocation(flatProgram_, "uMvp");
        flatNormal_ = glGetUniformLocation(flatProgram_, "uNormal");
        flatColour_ = glGetUniformLocation(flatProgram_, "uColor");
    }

    if (scene.shadowMapSize > 0) {
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, scene.shadowMapSize, scene.shadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a shadow sampler returns whether the reference depth is at or below
        // the stored one, rather than the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // There is no colour attachment, and GL 3.3 counts the framebuffer as complete only if the
        // draw and read buffers name none.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        depthProgram_ = linkBareProgram(shaders::kDepthVertex, shaders::kDepthFragment);
        depthModel_ = glGetUniformLocation(depthProgram_, "uModel");
        glUseProgram(depthProgram_);
        glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(scene.lightViewProj));
    }
    // Without multisampling msaaFbo_ stays 0, the window's framebuffer, so draw() can use the same
    // bind in both cases. Colour and depth need equal sample counts for a complete framebuffer.
    if (samples > 1) {
        const glm::ivec2 size = scene.size;
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glGenRenderbuffers(1, &msaaColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour_);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Every program and variant the frame uses is built now, so no compile lands in a frame.
    if (look == Look::Game)
        for (const BareDraw& d : scene.draws) (void)litFor(d);
    glUseProgram(0);
}

// Names that were not created are still 0, which GL's delete calls ignore, so nothing here has to
// check the look, shadows or samples.
BareGlFrame::~BareGlFrame() {
    for (const Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (unsigned t : textures_) glDeleteTextures(1, &t);
    for (auto& byShadow : lit_)
        for (auto& byUnlit : byShadow)
            for (auto& byTexture : byUnlit)
                for (Lit& l : byTexture) glDeleteProgram(l.program);
    glDeleteProgram(depthProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(flatProgram_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColour_);
    glDeleteRenderbuffers(1, &msaaDepth_);
}

// The game's lit shader with the draw's features compiled in, its per-frame inputs set once.
BareGlFrame::Lit& BareGlFrame::litFor(const BareDraw& d) {
    // The features are the index: shadow mode 2 on a lit, textured draw without point lights uses
    // lit_[2][0][1][0], compiled with SHADOW_MODE 2, UNLIT 0, MAIN_TEX 1 and POINT_LIGHTS 0. The
    // mode must stay within 0 to 2.
    Lit& l = lit_[d.shadowMode][d.unlit ? 1 : 0][d.texture >= 0 ? 1 : 0][d.pointCount > 0 ? 1 : 0];
    // A nonzero program marks a finished slot. Returning here leaves the bound program alone,
    // whereas building a slot binds the new one.
    if (l.program) return l;
    const std::string defines = "#define SHADOW_MODE " + std::to_string(d.shadowMode) + "\n#define UNLIT " + (d.unlit ? "1" : "0") +
                                "\n#define MAIN_TEX " + (d.texture >= 0 ? "1" : "0") + "\n#define REFLECTION_TEX 0\n#define POINT_LIGHTS " +
                                (d.pointCount > 0 ? "1" : "0") + "\n#define VERTEX_COLOR 0\n#define CAR_PAINT 0\n";
    const GLuint p = l.program = linkBareProgram(shaders::kLitVertex, defines + shaders::kLitFragment);
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    l.model = at("uModel");
    l.normalMatrix = at("uNormalMatrix");
    l.texST = at("uTexST");
    l.worldUv = at("uWorldUv");
    l.color = at("uColor");
    l.emission = at("uEmission");
    l.gloss = at("uGloss");
    l.specPower = at("uSpecPower");
    l.metallic = at("uMetallic");
    l.reflect = at("uReflect");
    l.alpha = at("uAlpha");
    l.pointCount = at("uPointCount");
    l.pointPos = at("uPointPos");
    l.pointColor = at("uPointColor");
    l.pointSpot = at("uPointSpot");
    glUseProgram(p);
    // These units have to agree with drawGame(), which binds the draw's texture to unit 0 and the
    // shadow map to unit 1.
    glUniform1i(at("uMainTex"), 0);
    glUniform1i(at("uShadowMap"), 1);
    glUniformMatrix4fv(at("uViewProj"), 1, GL_FALSE, glm::value_ptr(scene_.viewProj));
    glUniformMatrix4fv(at("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(scene_.shadowMatrix));
    set(at("uCameraPos"), scene_.cameraPos);
    set(at("uSunDir"), scene_.sunDir);
    set(at("uSunColor"), scene_.sunColour);
    set(at("uSkyAmbient"), scene_.skyAmbient);
    set(at("uGroundAmbient"), scene_.groundAmbient);
    set(at("uZenith"), scene_.zenith);
    set(at("uHorizon"), scene_.horizon);
    set(at("uGroundColor"), scene_.ground);
    glUniform1f(at("uFogDensity"), scene_.fogDensity);
    // One shadow texel in texture coordinates, such as 1/2048 or about 0.00049 for a 2048 map; the
    // zero case avoids dividing by zero.
    const float texel = scene_.shadowMapSize > 0 ? 1.0f / static_cast<float>(scene_.shadowMapSize) : 0.0f;
    glUniform2f(at("uShadowTexel"), texel, texel);
    return l;
}

// Leaves the shadow framebuffer and its viewport in place, so draw() sets both again before the
// main pass.
void BareGlFrame::drawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, scene_.shadowMapSize, scene_.shadowMapSize);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light so that a lit surface does not shadow itself
    // through rounding. It is switched off after the loop, or the main pass would be shifted too.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram_);
    for (const BareCaster& c : scene_.casters) {
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, glm::value_ptr(c.model));
        glBindVertexArray(meshes_[c.mesh].vao);
        glDrawElements(GL_TRIANGLES, meshes_[c.mesh].count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void BareGlFrame::drawGame() {
    glEnable(GL_DEPTH_TEST);
    // captureBareScene can emit several draws of one mesh, one for each material, and these can
    // land at equal depth; GL_LESS would reject the later ones.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    const Lit* current = nullptr;
    bool blending = false;
    // Tests against the depth the opaque meshes left but writes none. Culling is off so that the
    // last mesh's winding cannot hide the triangle, and current is cleared because the sky's
    // program has replaced the bound one.
    auto drawSky = [&] {
        if (!scene_.sky) return;
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        current = nullptr;
    };
    for (const BareDraw& d : scene_.draws) {
        // Taken once, at the first blended draw, which relies on the capture sorting opaque draws
        // first. The sky goes in while blending is still off, so that see-through meshes mix with
        // it, and depth writes then stay off for the remaining draws.
        if (d.blended && !blending) {
            drawSky();
            blending = true;
            glEnable(GL_BLEND);
            // Alpha has its own factors to keep an opaque target opaque: 0.25 drawn over 1.0 gives
            // 0.25 + 1.0 * 0.75 = 1.0.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        const Lit& l = litFor(d);
        if (&l != current) {
            glUseProgram(l.program);
            current = &l;
        }
        glUniform4fv(l.color, 1, glm::value_ptr(d.colour));
        glUniform4fv(l.texST, 1, glm::value_ptr(d.texST));
        glUniform1f(l.worldUv, d.worldUv);
        set(l.emission, d.emission);
        glUniform1f(l.gloss, d.gloss);
        glUniform1f(l.specPower, d.specPower);
        glUniform1f(l.metallic, d.metallic);
        glUniform1f(l.reflect, d.reflect);
        glUniform1f(l.alpha, d.alpha);
        if (d.texture >= 0) glBindTexture(GL_TEXTURE_2D, textures_[d.texture]);
        glUniform1i(l.pointCount, d.pointCount);
        if (d.pointCount > 0) {
            glUniform4fv(l.pointPos, d.pointCount, glm::value_ptr(d.pointPos[0]));
            glUniform4fv(l.pointColor, d.pointCount, glm::value_ptr(d.pointColour[0]));
            glUniform4fv(l.pointSpot, d.pointCount, glm::value_ptr(d.pointSpot[0]));
        }
        // A mirroring transform reverses the winding on screen; without the swap, culling would
        // remove the visible faces and keep the hidden ones.
        glFrontFace(d.mirrored ? GL_CW : GL_CCW);
        glUniformMatrix4fv(l.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(l.normalMatrix, 1, GL_FALSE, glm::value_ptr(d.normalMatrix));
        glBindVertexArray(meshes_[d.mesh].vao);
        glDrawElements(GL_TRIANGLES, meshes_[d.mesh].count, GL_UNSIGNED_INT, nullptr);
    }
    if (!blending) drawSky();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// One flat shader, the clear colour for a sky.
void BareGlFrame::drawFlat() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(flatProgram_);
    for (const BareDraw& d : scene_.draws) {
        // Multiplied here for each draw, as the flat shader takes a single combined matrix. The
        // draw's texture, light and shadow values are not read in this look.
        const glm::mat4 mvp = scene_.viewProj * d.model;
        glUniformMatrix4fv(flatMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix3fv(flatNormal_, 1, GL_FALSE, glm::value_ptr(d.normalMatrix));
        glUniform4fv(flatColour_, 1, glm::value_ptr(d.colour));
        glBindVertexArray(meshes_[d.mesh].vao);
        glDrawElements(GL_TRIANGLES, meshes_[d.mesh].count, GL_UNSIGNED_INT, nullptr);
    }
}

void BareGlFrame::draw(unsigned resolveInto) {
    // Clears and blits obey the scissor rectangle, so one left on by other code would cut them
    // short.
    glDisable(GL_SCISSOR_TEST);
    if (scene_.shadowMapSize > 0) drawShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glViewport(0, 0, scene_.size.x, scene_.size.y);
    if (look_ == Look::Game) glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    else glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    // The depth clear obeys the depth mask, so writes must be on before it.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (look_ == Look::Game) drawGame();
    else drawFlat();
    glBindVertexArray(0);
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveInto);
        // Merges the samples while copying, which needs source and destination rectangles of equal
        // size. Without multisampling the picture is already in the window and resolveInto plays
        // no part.
        glBlitFramebuffer(0, 0, scene_.size.x, scene_.size.y, 0, 0, scene_.size.x, scene_.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bayline::bench
