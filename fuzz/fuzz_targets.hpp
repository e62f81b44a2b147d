#pragma once
// The loaders of data from outside the program, each wrapped as a fuzz target: one call
// takes one input, loads it as the game would, uses what loaded, and leaves nothing behind
// for the next call. A target calls abort() only when the loader broke a promise (a value
// it accepted does not read back); everything else a bad input does is a logged error.
//
// fuzz_main.cpp makes each into a libFuzzer program (clang, BAYLINE_FUZZ=ON);
// tests/reliability runs every shipped asset and every input that ever crashed a target
// through the same functions in every build. targets.txt names each target's seed folders.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace bayline::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

int sceneFile(const std::uint8_t* data, std::size_t size);        // assets/scenes/*.json, activated and run
int templateFile(const std::uint8_t* data, std::size_t size);     // assets/templates/*.json, instantiated and run
int levelMap(const std::uint8_t* data, std::size_t size);         // assets/levels/level_NN.json, expanded and run
int carouselData(const std::uint8_t* data, std::size_t size);     // assets/levels/carousel.json
int savedState(const std::uint8_t* data, std::size_t size);       // state.db (+ WAL), see storeInput()
int animationClip(const std::uint8_t* data, std::size_t size);    // assets/animations/*.json, played
int materialFile(const std::uint8_t* data, std::size_t size);     // assets/materials/*.json
int renderTexture(const std::uint8_t* data, std::size_t size);    // assets/render_textures/*.json
int wavClip(const std::uint8_t* data, std::size_t size);          // sounds/*.wav
int imageFile(const std::uint8_t* data, std::size_t size);        // textures, number plates (PNG, JPEG)
int modelFile(const std::uint8_t* data, std::size_t size);        // models/*.obj
int recording(const std::uint8_t* data, std::size_t size);        // --replay FILE
int languageTable(const std::uint8_t* data, std::size_t size);    // assets/I18n/*.txt

struct NamedTarget {
    std::string_view name;   // as in targets.txt and the program's name, NAME_fuzz
    Target run;
};
inline constexpr NamedTarget kTargets[] = {
    {"scene", sceneFile},         {"template", templateFile},     {"level_map", levelMap},
    {"carousel", carouselData},   {"store", savedState},          {"animation", animationClip},
    {"material", materialFile},   {"render_texture", renderTexture}, {"wav", wavClip},
    {"image", imageFile},         {"model", modelFile},           {"recording", recording},
    {"language_table", languageTable},
};

// The store target's input: a database file and the WAL beside it, as
// [database length, 4 bytes little-endian][database][WAL]. Writes seeds of that form
// (saves as the game leaves them, with and without an unfinished WAL) into `folder`.
void writeStoreSeeds(const std::filesystem::path& folder);

}  // namespace bayline::fuzz
