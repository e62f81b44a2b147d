#pragma once
// Textures a material can point at: images from assets/textures/ (or made in code, such
// as a number plate loaded at run time) and render textures a camera draws into.
// Pixels live here on the CPU side; the drawing backend uploads them and re-uploads when
// version() changes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_declarations.hpp"
#include "platform/core/result.hpp"

namespace bayline {
class Assets;
}

namespace bayline::render {

class Texture {
public:
    explicit Texture(std::string textureName) : name(std::move(textureName)) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

protected:
    int width_ = 0;
    int height_ = 0;
};

// An RGBA8 image, rows top to bottom.
class Texture2D final : public Texture {
public:
    Texture2D(std::string textureName, int width, int height);

    // Decodes a PNG or JPEG file; the error names the file.
    static Result<std::shared_ptr<Texture2D>> loadFile(std::string textureName, const std::filesystem::path& file);
    // Decodes PNG or JPEG bytes read from outside the game (the player's files): the size
    // is read from the header first, and a picture wider or taller than the limits is
    // refused before anything is decoded.
    static Result<std::shared_ptr<Texture2D>> decodeWithin(std::string textureName, const std::string& bytes,
                                                           int maxWidth, int maxHeight);

    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces the image (size included); pixels hold width * height * 4 bytes.
    void setPixels(int width, int height, std::vector<std::uint8_t> pixels);
    [[nodiscard]] std::uint64_t version() const { return version_; }

private:
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

// Also the record of a render texture file (data_file.hpp).
struct RenderTextureSettings {
    static constexpr SchemaVersion kSchemaVersion{1};
    int width = 256;
    int height = 256;
    int depthBits = 16;      // 0, 16 or 24
    int antiAliasing = 1;    // samples: 1, 2, 4 or 8

    static void describeFields(FieldListOf<RenderTextureSettings> auto& f) {
        f.field("width", &RenderTextureSettings::width).field("height", &RenderTextureSettings::height);
        f.field("depthBits", &RenderTextureSettings::depthBits).field("antiAliasing", &RenderTextureSettings::antiAliasing);
    }
};

// Sizes from 1 to 4096 pixels, and depth bits and samples a GPU offers.
[[nodiscard]] std::vector<FieldError> validate(const RenderTextureSettings& settings);

// A texture a camera renders into (mirror reflections, the rear-view inset).
class RenderTexture final : public Texture {
public:
    RenderTexture(std::string textureName, const RenderTextureSettings& settings);
    [[nodiscard]] const RenderTextureSettings& settings() const { return settings_; }

private:
    RenderTextureSettings settings_;
};

// Loaders for "texture" (assets/textures/NAME.png or .jpg) and "render texture"
// (assets/render_textures/NAME.json) assets.
void addTextureLoaders(Assets& assets);

}  // namespace bayline::render
