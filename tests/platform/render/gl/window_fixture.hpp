#pragma once
// Runs the game's window on the fixture scenes of tests/fixtures/render and hands back
// what it drew, for tests that look at pixels. Needs a display (ctest runs these under
// Xvfb when there is none).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/image.hpp"
#include "support/temp_dir.hpp"

namespace bayline::test {

// Perceived brightness of a pixel, 0 to 255.
inline int luminance(glm::u8vec4 p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }

struct WindowRun {
    std::string scene;
    glm::ivec2 size{640, 360};
    int frames = 3;
    std::vector<std::string> script;   // console lines; empty: a --screenshot run
};

class WindowFixture {
public:
    WindowFixture();
    // The screenshot of a --screenshot run, or of the last `screenshot` line's file.
    [[nodiscard]] render::Image run(const WindowRun& run);
    [[nodiscard]] std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    [[nodiscard]] int lastExitCode() const { return exitCode_; }

private:
    TempDir dir_;
    std::filesystem::path assets_;
    int exitCode_ = 0;
};

// Whether the Repaint scene's box was last painted blue (else green) before the run ended.
[[nodiscard]] bool repaintedBlueLast();

// Uploads of run-time meshes the renderer had made by the last frame a RuntimeStrip drew.
[[nodiscard]] long runtimeMeshUploadsSeen();

// Pixel checks on screenshots; coordinates from the top left.
[[nodiscard]] int countPixels(const render::Image& image, glm::ivec2 from, glm::ivec2 to, bool (*match)(glm::u8vec4));
// Screen point (bottom-left origin, as cameras report it) -> picture pixel (top-left origin).
[[nodiscard]] glm::ivec2 toPicture(glm::vec3 screen, const render::Image& image);

}  // namespace bayline::test
