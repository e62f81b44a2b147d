#pragma once
// An RGBA8 picture in memory, rows top to bottom: screenshots and rasterised text.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"

namespace bayline::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;   // width * height * 4 bytes

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at x, y counted from the top left; x, y must lie inside.
    [[nodiscard]] glm::u8vec4 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Writes a PNG file; the error names the file.
[[nodiscard]] Result<void> writePng(const std::filesystem::path& file, const Image& image);
// Writes a JPEG (quality 90, no alpha) when the name ends in .jpg or .jpeg, else a PNG: a
// picture of textured ground is several times smaller as a JPEG.
[[nodiscard]] Result<void> writeImageFile(const std::filesystem::path& file, const Image& image);
// Reads a PNG or JPEG file as RGBA; the error names the file.
[[nodiscard]] Result<Image> readImageFile(const std::filesystem::path& file);

}  // namespace bayline::render
