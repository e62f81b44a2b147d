#pragma once
// The look the GL backend draws the outdoor scenes with: sky, ambient light, fog and the
// shadows each quality level gets. Public, so a bare GL program can draw the same look.
#include <glm/glm.hpp>

namespace bayline::render::gl {

// Sky and ambient light of the outdoor scenes, in display space.
struct Environment {
    glm::vec3 zenith{0.30f, 0.53f, 0.86f};
    glm::vec3 horizon{0.78f, 0.86f, 0.94f};
    glm::vec3 ground{0.55f, 0.58f, 0.58f};
    glm::vec3 skyAmbient{0.56f, 0.64f, 0.74f};
    glm::vec3 groundAmbient{0.40f, 0.38f, 0.34f};
    float fogDensity = 0.0045f;   // per metre
};

// Quality level -> shadow look.
struct ShadowQuality {
    int mapSize = 0;          // 0: no shadows
    float distance = 40.0f;   // metres in front of the camera that get shadows
    bool soft = true;
};
[[nodiscard]] ShadowQuality shadowQualityFor(int qualityLevel);

}  // namespace bayline::render::gl
