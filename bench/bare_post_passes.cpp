/*
 * Runs a bloom and colour-grading chain over an image already held in frame_. The constructor
 * makes two full-size and two quarter-size targets, links three programs and sets the uniforms
 * that stay fixed. run() extracts the bright parts into bloomA_, blurs back and forth between the
 * two small targets, combines the result with the frame into post_ and copies that to the window.
 * The frame must be resolved into frameTarget() before run() is called.
 */
#include "bare_post_passes.hpp"

#include <epoxy/gl.h>

#include <string>

#include "bare_gl_frame.hpp"
#include "platform/render/gl_shaders.hpp"

namespace bayline::bench {

namespace shaders = render::gl::shaders;

BarePostPasses::Target BarePostPasses::makeTarget(int width, int height) {
    Target t{0, 0, width, height};
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is one mip level, and GL's default minifying filter expects a full chain, so the
    // filter has to be set for the texture to be usable. Clamping keeps the blur from pulling in
    // colour from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

BarePostPasses::BarePostPasses(int width, int height, BarePostSettings settings)
    : width_(width), height_(height), settings_(settings) {
    frame_ = makeTarget(width, height);
    post_ = makeTarget(width, height);
    // Integer division rounds down: a 1366 by 768 window gets 341 by 192 bloom targets.
    bloomA_ = makeTarget(width / 4, height / 4);
    bloomB_ = makeTarget(width / 4, height / 4);
    bright_ = linkBareProgram(shaders::kPostVertex, shaders::kBloomBrightFragment);
    blur_ = linkBareProgram(shaders::kPostVertex, shaders::kBloomBlurFragment);
    // The std::string makes + join the texts, and linkBareProgram puts the version line ahead of
    // these defines.
    composite_ = linkBareProgram(shaders::kPostVertex, std::string("#define BLOOM 1\n#define GRADING 1\n") + shaders::kPostCompositeFragment);
    glGenVertexArrays(1, &emptyVao_);

    glUseProgram(bright_);
    glUniform1i(glGetUniformLocation(bright_, "uSource"), 0);
    brightTexel_ = glGetUniformLocation(bright_, "uTexel");
    brightThreshold_ = glGetUniformLocation(bright_, "uThreshold");
    glUseProgram(blur_);
    glUniform1i(glGetUniformLocation(blur_, "uSource"), 0);
    blurDirection_ = glGetUniformLocation(blur_, "uDirection");
    glUseProgram(composite_);
    glUniform1i(glGetUniformLocation(composite_, "uScene"), 0);
    glUniform1i(glGetUniformLocation(composite_, "uBloom"), 1);
    glUniform1f(glGetUniformLocation(composite_, "uBloomIntensity"), settings.intensity);
    glUniform1f(glGetUniformLocation(composite_, "uExposure"), settings.exposure);
    glUniform1f(glGetUniformLocation(composite_, "uTemperature"), settings.temperature);
    glUniform1f(glGetUniformLocation(composite_, "uContrast"), settings.contrast);
    glUniform1f(glGetUniformLocation(composite_, "uSaturation"), settings.saturation);
    glUniform1f(glGetUniformLocation(composite_, "uVignette"), settings.vignette);
    glUseProgram(0);
}

BarePostPasses::~BarePostPasses() {
    // Walks pointers so that the members themselves are used, not copies.
    for (Target* t : {&frame_, &post_, &bloomA_, &bloomB_}) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteTextures(1, &t->texture);
    }
    glDeleteProgram(bright_);
    glDeleteProgram(blur_);
    glDeleteProgram(composite_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void BarePostPasses::run() {
    // Uses whatever program and textures are bound, so both must be set before the call. The
    // viewport follows the target because the passes differ in size.
    auto drawInto = [](const Target& t) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.width, t.height);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);

    glUseProgram(bright_);
    // The step is one texel of the full-size source, not of the quarter-size target being drawn.
    glUniform2f(brightTexel_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glUniform1f(brightThreshold_, settings_.threshold);
    glBindTexture(GL_TEXTURE_2D, frame_.texture);
    drawInto(bloomA_);
    glUseProgram(blur_);
    // Across goes from bloomA_ to bloomB_ and down comes back, so no pass reads the texture it
    // writes and the result ends in bloomA_, where the composite expects it. For a 1280 by 720
    // frame the steps are 1/320 and 1/180.
    for (int round = 0; round < 2; ++round) {
        glUniform2f(blurDirection_, 1.0f / static_cast<float>(bloomA_.width), 0.0f);
        glBindTexture(GL_TEXTURE_2D, bloomA_.texture);
        drawInto(bloomB_);
        glUniform2f(blurDirection_, 0.0f, 1.0f / static_cast<float>(bloomA_.height));
        glBindTexture(GL_TEXTURE_2D, bloomB_.texture);
        drawInto(bloomA_);
    }
    glUseProgram(composite_);
    // Bloom on unit 1 and the frame on unit 0 match the sampler values set in the constructor;
    // unit 0 is left active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomA_.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_.texture);
    drawInto(post_);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, post_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace bayline::bench
