// Asset files the game loads by name: animation clips (and playing them), materials (with
// the shipped textures they may name) and render textures.
#include "fuzz_support.hpp"
#include "fuzz_targets.hpp"

#include "platform/core/animator.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_components.hpp"
#include "platform/render/texture.hpp"

namespace bayline::fuzz {
namespace {

namespace fs = std::filesystem;

// An asset folder holding the input under KIND/Fuzz.json, beside the shipped textures.
fs::path assetRoot(const char* kind, const std::uint8_t* data, std::size_t size) {
    const fs::path root = scratch() / "assets";
    std::error_code ec;
    if (!fs::exists(root / "textures", ec)) {
        fs::create_directories(root, ec);
        fs::create_directory_symlink(fs::path(BAYLINE_ASSET_DIR) / "textures", root / "textures", ec);
    }
    writeInput(fs::path("assets") / kind / "Fuzz.json", data, size);
    return root;
}

}  // namespace

int animationClip(const std::uint8_t* data, std::size_t size) {
    RuntimeSettings settings;
    settings.assetRoot = assetRoot("animations", data, size);
    Runtime runtime(settings);
    registerAnimationComponents(runtime.registry());
    addAnimationLoader(runtime.assets());
    auto clip = runtime.assets().load<AnimationClip>("Fuzz");
    if (!clip) return 0;
    for (const float t : {-1.0f, 0.0f, 0.5f * clip.value()->length, clip.value()->length, 1e9f}) {
        (void)AnimationClip::sample(clip.value()->position, t, glm::vec3(0.0f));
        (void)AnimationClip::sample(clip.value()->rotation, t, glm::vec3(0.0f));
        (void)AnimationClip::sample(clip.value()->scale, t, glm::vec3(1.0f));
    }
    // Played forwards, then backwards, as a designer's speed may ask.
    GameObject& object = runtime.createObject("Animated");
    auto& animator = object.addComponent<Animator>();
    animator.clip = clip.value();
    for (int i = 0; i < 8; ++i) {
        if (i == 4) animator.speed = -3.0f;
        runtime.frame(0.25f);
    }
    return 0;
}

int materialFile(const std::uint8_t* data, std::size_t size) {
    const fs::path root = assetRoot("materials", data, size);
    Assets assets(root);
    render::addRenderLoaders(assets);
    (void)render::loadMaterialFile(assets, "Fuzz", root / "materials" / "Fuzz.json");
    return 0;
}

int renderTexture(const std::uint8_t* data, std::size_t size) {
    Assets assets(assetRoot("render_textures", data, size));
    render::addRenderLoaders(assets);
    (void)assets.load<render::RenderTexture>("Fuzz");
    return 0;
}

}  // namespace bayline::fuzz
