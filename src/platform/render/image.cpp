/*
 * Saves and loads RGBA pictures through the stb libraries, reporting failures as errors that name
 * the file. Both writers first check that the pixel data matches the stated size, as stb reads the
 * buffer by width and height alone.
 */
#include "platform/render/image.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace bayline::render {

Result<void> writePng(const std::filesystem::path& file, const Image& image) {
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return Error{fmt::format("{}: no picture to write", file.string())};
    // The last argument is the length of a row in bytes; rows follow each other without padding.
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return Error{fmt::format("{}: cannot be written", file.string())};
    return {};
}

Result<void> writeImageFile(const std::filesystem::path& file, const Image& image) {
    std::string ext = file.extension().string();
    // The cast to unsigned char matters, because tolower is undefined for negative values. A name
    // ending in ".JPG" is thus written as a JPEG too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".jpg" && ext != ".jpeg") return writePng(file, image);
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return Error{fmt::format("{}: no picture to write", file.string())};
    if (!stbi_write_jpg(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), 90))
        return Error{fmt::format("{}: cannot be written", file.string())};
    return {};
}

Result<Image> readImageFile(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the copy below can count on four bytes
    // per pixel.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return Error{fmt::format("{}: cannot be decoded as an image: {}", file.string(), stbi_failure_reason())};
    Image image{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)};
    stbi_image_free(data);
    return image;
}

}  // namespace bayline::render
