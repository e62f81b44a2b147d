#pragma once
// A bare GL program running the game's image effects over a frame resolved into its frame
// texture (frameTarget()), as the renderer resolves the screen's frame: the bloom's bright
// pass at quarter size, two rounds of blur across and down, and the composite with the
// colour grade into a frame that is blitted to the window. The game's GLSL text and the
// same targets as the renderer's.
namespace bayline::bench {

// The effects' values, taken from the game's components.
struct BarePostSettings {
    float threshold, intensity;
    float exposure, temperature, contrast, saturation, vignette;
};

class BarePostPasses {
public:
    BarePostPasses(int width, int height, BarePostSettings settings);
    ~BarePostPasses();
    BarePostPasses(const BarePostPasses&) = delete;
    BarePostPasses& operator=(const BarePostPasses&) = delete;

    // The framebuffer a multisampled frame is resolved into before run().
    [[nodiscard]] unsigned frameTarget() const { return frame_.fbo; }
    void run();

private:
    struct Target {
        unsigned fbo = 0, texture = 0;
        int width = 0, height = 0;
    };
    static Target makeTarget(int width, int height);

    int width_, height_;
    BarePostSettings settings_;
    Target frame_, bloomA_, bloomB_, post_;
    unsigned bright_ = 0, blur_ = 0, composite_ = 0, emptyVao_ = 0;
    int brightTexel_ = -1, brightThreshold_ = -1, blurDirection_ = -1;
};

}  // namespace bayline::bench
