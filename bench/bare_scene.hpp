#pragma once
// What the bare GL programs of render_bench draw: the level scene's main camera, meshes,
// materials and lights read once into plain numbers, so the programs' draw loops run on
// their own data with no engine code in them. The numbers are worked out as the game's
// renderer works them out (culling, draw order, shader features per draw, the sun's
// shadow square, the point lights per object), so both sides shade the same pixels.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace bayline {
class Runtime;
}

namespace bayline::bench {

struct BareMesh {
    std::vector<float> vertices;   // position 3, normal 3, uv 2 per vertex
    std::vector<std::uint32_t> indices;
};

// A texture a material draws with, rows bottom first as GL takes them.
struct BareTexture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// One mesh drawn with one material, with the lit shader's features and inputs.
struct BareDraw {
    int mesh = 0;
    int texture = -1;   // index into BareScene::textures; -1: the colour alone
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    bool mirrored = false;   // winds clockwise on screen
    bool blended = false;
    // the lit shader's compiled-in features
    int shadowMode = 0;   // 0 none, 1 hard, 2 soft
    bool unlit = false;
    // material
    glm::vec4 colour{1.0f}, texST{1.0f, 1.0f, 0.0f, 0.0f};
    float worldUv = 0.0f;   // the material's "_WorldUV" mapping
    glm::vec3 emission{0.0f};
    float gloss = 0.0f, specPower = 1.0f, metallic = 0.0f, reflect = 0.0f, alpha = 1.0f;
    // point and spot lights reaching the object
    int pointCount = 0;
    glm::vec4 pointPos[4], pointColour[4], pointSpot[4];
};

struct BareCaster {
    int mesh = 0;
    glm::mat4 model{1.0f};
};

struct BareScene {
    glm::ivec2 size{0};
    std::vector<BareMesh> meshes;
    std::vector<BareTexture> textures;
    std::vector<BareDraw> draws;   // opaque front to back, then blended back to front
    bool sky = true;               // the camera clears to the sky

    // camera
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    float fogDensity = 0.0f;

    // sun and sky, linear colours as the shaders take them
    glm::vec3 sunDir{0.0f}, sunColour{0.0f}, skyAmbient{0.0f}, groundAmbient{0.0f};
    glm::vec3 zenith{0.0f}, horizon{0.0f}, ground{0.0f};

    // the sun's shadow map: size 0 when the settings draw none
    int shadowMapSize = 0;
    glm::mat4 lightViewProj{1.0f};
    glm::mat4 shadowMatrix{1.0f};   // world -> shadow map texture space
    std::vector<BareCaster> casters;
};

// Reads the running scene at shadow quality level `quality`. Empty error text on success.
[[nodiscard]] std::string captureBareScene(Runtime& runtime, glm::ivec2 size, int quality, int pixelLights, BareScene& out);

}  // namespace bayline::bench
