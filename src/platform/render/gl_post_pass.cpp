/*
 * Runs the image effects, bloom and colour grading, over the picture in screen_. postReady builds
 * the programs once and fits the targets to the screen, and has to succeed before runImageEffects
 * is called. That pulls the bright parts of the scene into the small target bloomA_, blurs them
 * back and forth with bloomB_, and combines glow and scene into post_, whose framebuffer name it
 * returns. A failure in postReady is remembered and keeps the effects off in later calls.
 */
#include "platform/render/gl_api.hpp"

#include "platform/render/gl_backend.hpp"

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/render/gl_shaders.hpp"
#include "platform/render/image_effects.hpp"

namespace bayline::render::gl {

namespace {

constexpr int kBlurRounds = 2;   // each round blurs across then down; two give a soft, wide glow

// GL gives -1 for a uniform the program does not use, and setting a uniform at -1 does nothing, so
// callers need not check.
int location(const Program& p, const char* name) { return glGetUniformLocation(p.get(), name); }

// One triangle of three vertices covers the target. The program, its input textures and a vertex
// array must be bound already; the target's framebuffer and viewport stay set afterwards.
void drawFullTarget(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo.get());
    glViewport(0, 0, target.size.x, target.size.y);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void bindTexture(int unit, unsigned texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

bool Backend::postReady(glm::ivec2 screen) {
    if (postFailed_) return false;
    auto fail = [this](const std::string& error) {
        log::error("render", "image effects: {}; drawing without them", error);
        postFailed_ = true;
        return false;
    };
    if (!postBuilt_) {
        // Set before the builds, so the programs are tried once and not on each frame.
        postBuilt_ = true;
        auto bright = buildProgram("bloom bright pass", shaders::kPostVertex, shaders::kBloomBrightFragment);
        if (!bright) return fail(bright.error());
        bloomBright_.program = std::move(bright).value();
        bloomBright_.source = location(bloomBright_.program, "uSource");
        bloomBright_.texel = location(bloomBright_.program, "uTexel");
        bloomBright_.threshold = location(bloomBright_.program, "uThreshold");
        auto blur = buildProgram("bloom blur", shaders::kPostVertex, shaders::kBloomBlurFragment);
        if (!blur) return fail(blur.error());
        bloomBlur_.program = std::move(blur).value();
        bloomBlur_.source = location(bloomBlur_.program, "uSource");
        bloomBlur_.direction = location(bloomBlur_.program, "uDirection");
        // The variant number is two bits: 1 is bloom, 2 is grading. Variant 2 gives BLOOM 0 and
        // GRADING 1, variant 3 gives both. Variant 0 is not built, so a plan has to ask for at
        // least one effect.
        for (int variant = 1; variant < 4; ++variant) {
            const std::string defines = fmt::format("#define BLOOM {}\n#define GRADING {}\n", variant & 1, variant >> 1);
            auto program = buildProgram("image effects", shaders::kPostVertex, defines + shaders::kPostCompositeFragment);
            if (!program) return fail(program.error());
            PostCompositeProgram& c = composite_[variant];
            c.program = std::move(program).value();
            c.scene = location(c.program, "uScene");
            c.bloom = location(c.program, "uBloom");
            c.bloomIntensity = location(c.program, "uBloomIntensity");
            c.exposure = location(c.program, "uExposure");
            c.temperature = location(c.program, "uTemperature");
            c.contrast = location(c.program, "uContrast");
            c.saturation = location(c.program, "uSaturation");
            c.vignette = location(c.program, "uVignette");
        }
    }
    // A 1920 by 1080 screen gives 480 by 270. A side under 4 pixels would divide to 0, so it is
    // held at 1.
    const glm::ivec2 quarter = glm::max(screen / 4, glm::ivec2(1));
    // The bloom targets are remade together with post_, so its size stands for all three.
    if (post_.size != screen || !post_.fbo) {
        if (auto r = makeTarget(post_, screen, 0, 0, true); !r) return fail(r.error());
        if (auto r = makeTarget(bloomA_, quarter, 0, 0, true); !r) return fail(r.error());
        if (auto r = makeTarget(bloomB_, quarter, 0, 0, true); !r) return fail(r.error());
    }
    return true;
}

unsigned Backend::runImageEffects(const FramePlan& plan) {
    // The passes below sample screen_.colour, so the resolve has to come first.
    resolve(screen_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(emptyVao_.get());
    // These passes bind programs directly. Forgetting the cached name makes useLit bind its own
    // program again.
    currentProgram_ = 0;

    if (plan.bloom) {
        glUseProgram(bloomBright_.program.get());
        glUniform1i(bloomBright_.source, 0);
        // The step is one texel of the full-size scene, which this pass reads, not of the small
        // target it writes.
        glUniform2f(bloomBright_.texel, 1.0f / static_cast<float>(screen_.size.x), 1.0f / static_cast<float>(screen_.size.y));
        glUniform1f(bloomBright_.threshold, plan.bloom->threshold);
        bindTexture(0, screen_.colour.get());
        drawFullTarget(bloomA_);
        glUseProgram(bloomBlur_.program.get());
        glUniform1i(bloomBlur_.source, 0);
        const glm::vec2 texel = 1.0f / glm::vec2(bloomA_.size);
        // Each half reads one target and writes the other, since a pass must not sample the
        // texture it draws into. A round ends in bloomA_, where the next round and the composite
        // look for the result.
        for (int round = 0; round < kBlurRounds; ++round) {
            glUniform2f(bloomBlur_.direction, texel.x, 0.0f);
            bindTexture(0, bloomA_.colour.get());
            drawFullTarget(bloomB_);
            glUniform2f(bloomBlur_.direction, 0.0f, texel.y);
            bindTexture(0, bloomB_.colour.get());
            drawFullTarget(bloomA_);
        }
    }

    // The same two bits as in postReady: grading alone picks 2, bloom alone 1, both 3.
    const PostCompositeProgram& c = composite_[(plan.colorGrading ? 2 : 0) + (plan.bloom ? 1 : 0)];
    glUseProgram(c.program.get());
    glUniform1i(c.scene, 0);
    glUniform1i(c.bloom, 1);
    if (const Bloom* b = plan.bloom) glUniform1f(c.bloomIntensity, b->intensity);
    if (const ColorGrading* g = plan.colorGrading) {
        glUniform1f(c.exposure, g->exposure);
        glUniform1f(c.temperature, g->temperature);
        glUniform1f(c.contrast, g->contrast);
        glUniform1f(c.saturation, g->saturation);
        glUniform1f(c.vignette, g->vignette);
    }
    bindTexture(1, bloomA_.colour.get());
    // Bound after the bloom texture so that unit 0 is left as the active one.
    bindTexture(0, screen_.colour.get());
    drawFullTarget(post_);
    glUseProgram(0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // post_ still owns this framebuffer; the caller only borrows the name.
    return post_.fbo.get();
}

}  // namespace bayline::render::gl
