// Scene and template files: built, activated and run for a few frames, so designer-set
// data that breaks a component in play shows here as well as data that breaks the loader.
#include "fuzz_support.hpp"
#include "fuzz_targets.hpp"

#include <memory>
#include <string_view>

#include "platform/core/scene_builder.hpp"
#include "platform/core/value.hpp"

namespace bayline::fuzz {

constexpr int kFramesPlayed = 3;   // creation, start, a physics step and an update

int sceneFile(const std::uint8_t* data, std::size_t size) {
    const auto file = writeInput("scenes/fuzz.json", data, size);
    GameRuntime game;
    if (game.runtime().loadSceneFileNow(file, "Fuzz", 1)) game.frames(kFramesPlayed);
    return 0;
}

int templateFile(const std::uint8_t* data, std::size_t size) {
    auto document = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document) return 0;
    GameRuntime game;
    game.loadEmptyScene();
    game.runtime().assets().put<TemplateAsset>(
        "Fuzz", std::make_shared<TemplateAsset>(TemplateAsset{"Fuzz", "templates/Fuzz.json", std::move(document).value()}));
    if (game.runtime().instantiate("Fuzz")) game.frames(kFramesPlayed);
    return 0;
}

}  // namespace bayline::fuzz
