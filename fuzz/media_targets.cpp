// Decoded media: sounds, pictures (shipped textures and number plates from the device's
// storage) and model files.
#include "fuzz_support.hpp"
#include "fuzz_targets.hpp"

#include "platform/audio/audio_clip.hpp"
#include "platform/render/image.hpp"
#include "platform/render/mesh_data.hpp"
#include "platform/render/texture.hpp"

namespace bayline::fuzz {

int wavClip(const std::uint8_t* data, std::size_t size) {
    auto clip = audio::AudioClip::loadWav("Fuzz", writeInput("sounds/Fuzz.wav", data, size));
    if (clip) (void)clip.value()->lengthSeconds();
    return 0;
}

int imageFile(const std::uint8_t* data, std::size_t size) {
    const auto file = writeInput("textures/Fuzz.png", data, size);
    (void)render::Texture2D::loadFile("Fuzz", file);
    (void)render::readImageFile(file);
    return 0;
}

int modelFile(const std::uint8_t* data, std::size_t size) {
    auto mesh = render::loadObjFile(writeInput("models/Fuzz.obj", data, size));
    (void)mesh;
    return 0;
}

}  // namespace bayline::fuzz
