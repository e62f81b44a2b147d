/*
 * Turns image files, image bytes and settings files into texture objects held on the CPU side, and
 * registers the loaders that find them by asset name. Both decoding paths copy stb_image's output
 * into a vector, then hand it to setPixels on a 0x0 texture, which sets the size and moves
 * version() on. Failures come back as an Error naming the file or texture. A render texture gets
 * only its size and settings here, no pixels.
 */
#include "platform/render/texture.hpp"

#include <stb/stb_image.h>

#include <limits>

#include <fmt/format.h>

#include "platform/core/assets.hpp"
#include "platform/core/data_file.hpp"

namespace bayline::render {

namespace {
// The name is joined to a folder path, so separators and dot names are refused: "../x" would
// otherwise lead out of that folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool isOneOf(int v, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (a == v) return true;
    return false;
}
}  // namespace

// Gathers every problem instead of stopping at the first: width 0 with depthBits 32 gives two
// entries.
std::vector<FieldError> validate(const RenderTextureSettings& s) {
    std::vector<FieldError> problems;
    if (s.width < 1 || s.width > 4096) problems.push_back({"width", "1 to 4096 pixels"});
    if (s.height < 1 || s.height > 4096) problems.push_back({"height", "1 to 4096 pixels"});
    if (!isOneOf(s.depthBits, {0, 16, 24})) problems.push_back({"depthBits", "0, 16 or 24"});
    if (!isOneOf(s.antiAliasing, {1, 2, 4, 8})) problems.push_back({"antiAliasing", "1, 2, 4 or 8"});
    return problems;
}

// Starts opaque white, as all four channels are 255. The cast comes first so the product is
// computed in size_t, not int.
Texture2D::Texture2D(std::string textureName, int width, int height)
    : Texture(std::move(textureName)), pixels_(static_cast<std::size_t>(width) * height * 4, 255) {
    width_ = width;
    height_ = height;
}

void Texture2D::setPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    BAYLINE_ASSERT(pixels.size() == static_cast<std::size_t>(width) * height * 4);
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    // Without this step the drawing backend would keep showing the picture it uploaded before.
    ++version_;
}

Result<std::shared_ptr<Texture2D>> Texture2D::loadFile(std::string textureName, const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer is w * h * 4 bytes even
    // when channels comes back as 3.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return Error{fmt::format("{}: cannot be decoded as an image: {}", file.string(), stbi_failure_reason())};
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    auto texture = std::make_shared<Texture2D>(std::move(textureName), 0, 0);
    texture->setPixels(w, h, std::move(pixels));
    return texture;
}

Result<std::shared_ptr<Texture2D>> Texture2D::decodeWithin(std::string textureName, const std::string& bytes,
                                                           int maxWidth, int maxHeight) {
    // stb_image takes the length as an int, so the size has to be checked before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Error{fmt::format("{}: not an image of a size that can be read ({} bytes)", textureName, bytes.size())};
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels))
        return Error{fmt::format("{}: not a PNG or JPEG image: {}", textureName, stbi_failure_reason())};
    // The limits are inclusive: with a maxWidth of 512, a width of 512 passes and 513 is refused.
    if (w <= 0 || h <= 0 || w > maxWidth || h > maxHeight)
        return Error{fmt::format("{}: {}x{} pixels is larger than {}x{}", textureName, w, h, maxWidth, maxHeight)};
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) return Error{fmt::format("{}: cannot be decoded as an image: {}", textureName, stbi_failure_reason())};
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    // The name is moved only here, since the error messages above still need it.
    auto texture = std::make_shared<Texture2D>(std::move(textureName), 0, 0);
    texture->setPixels(w, h, std::move(rgba));
    return texture;
}

RenderTexture::RenderTexture(std::string textureName, const RenderTextureSettings& settings)
    : Texture(std::move(textureName)), settings_(settings) {
    width_ = settings.width;
    height_ = settings.height;
}

void addTextureLoaders(Assets& assets) {
    assets.addLoader<Texture2D>("texture", [](Assets& a, const std::string& name) -> Result<std::shared_ptr<Texture2D>> {
        if (!isPlainName(name)) return Error{fmt::format("\"{}\" is not a texture name", name)};
        // PNG wins when both files exist, and a PNG that fails to decode returns its error without
        // trying the JPEG.
        for (const char* ext : {".png", ".jpg"}) {
            const auto file = a.root() / "textures" / (name + ext);
            if (std::filesystem::exists(file)) return Texture2D::loadFile(name, file);
        }
        return Error{fmt::format("no {}.png or {}.jpg in {}", name, name, (a.root() / "textures").string())};
    });
    assets.addLoader<RenderTexture>("render texture", [](Assets& a, const std::string& name) -> Result<std::shared_ptr<RenderTexture>> {
        if (!isPlainName(name)) return Error{fmt::format("\"{}\" is not a render texture name", name)};
        auto settings = readDataFile<RenderTextureSettings>(a.root() / "render_textures" / (name + ".json"));
        if (!settings) return Error{settings.error()};
        return std::make_shared<RenderTexture>(name, settings.value());
    });
}

}  // namespace bayline::render
