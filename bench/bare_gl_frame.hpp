#pragma once
// A bare GL program drawing a BareScene: its own buffers, textures, programs and uniform
// locations, set up once; a frame is plain GL calls over its own arrays, nothing else.
//
//   Look::Game  the game's GLSL (the lit shader with the same features compiled in per
//               draw, the sky after the opaque meshes, the same shadow-map filter), so
//               it shades the same pixels as the game's renderer
//   Look::Flat  one flat shader for every mesh and no sky: what the game's look costs
//
// Both draw the depth-only shadow pass when the scene has a shadow map, and with samples
// draw into a multisampled framebuffer resolved into the window.
#include <string>
#include <vector>

#include "bare_scene.hpp"

namespace bayline::bench {

// A program from the game's GLSL text (written for 3.30 core), with the version line put
// in front; a shader that does not compile is reported on stderr.
[[nodiscard]] unsigned linkBareProgram(const std::string& vertex, const std::string& fragment);

class BareGlFrame {
public:
    enum class Look { Game, Flat };

    BareGlFrame(const BareScene& scene, Look look, int samples);
    ~BareGlFrame();
    BareGlFrame(const BareGlFrame&) = delete;
    BareGlFrame& operator=(const BareGlFrame&) = delete;

    // Draws one frame into the window's back buffer (no finish, no swap); with samples, the
    // multisampled frame is resolved into `resolveInto` instead when it is given.
    void draw(unsigned resolveInto = 0);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
    };
    struct Lit {
        unsigned program = 0;
        int model = -1, normalMatrix = -1, texST = -1, worldUv = -1, color = -1, emission = -1, gloss = -1, specPower = -1, metallic = -1;
        int reflect = -1, alpha = -1, pointCount = -1, pointPos = -1, pointColor = -1, pointSpot = -1;
    };

    [[nodiscard]] Lit& litFor(const BareDraw& d);
    void drawShadowMap();
    void drawGame();
    void drawFlat();

    const BareScene& scene_;
    Look look_;
    int samples_;
    std::vector<Mesh> meshes_;
    std::vector<unsigned> textures_;
    Lit lit_[3][2][2][2];   // [shadow mode][unlit][textured][point lights], built on first use
    unsigned depthProgram_ = 0, skyProgram_ = 0, flatProgram_ = 0, emptyVao_ = 0;
    int depthModel_ = -1, flatMvp_ = -1, flatNormal_ = -1, flatColour_ = -1;
    unsigned shadowFbo_ = 0, shadowMap_ = 0;
    unsigned msaaFbo_ = 0, msaaColour_ = 0, msaaDepth_ = 0;
};

}  // namespace bayline::bench
