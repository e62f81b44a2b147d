#pragma once
// Window tests of whole screens: the game's own program runs a console script in a real
// window and writes a screenshot, which the test reads back and samples.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/image.hpp"

namespace bayline::test {

using Pixel = glm::u8vec4;

// Pixels in [from, to) that match.
inline int countPixels(const render::Image& image, glm::ivec2 from, glm::ivec2 to, const std::function<bool(Pixel)>& match) {
    int n = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) n += match(image.at(x, y)) ? 1 : 0;
    return n;
}

// Runs `game` (the bayline program) in a 1280x720 window (or `size`) on the menu scene with
// these console lines, then a screenshot; the data folder and files live under `folder`.
inline render::Image screenAfter(const std::string& game, const std::filesystem::path& folder, const std::string& lines,
                                 const std::string& size = "1280x720") {
    const auto script = folder / "script.txt";
    const auto shot = folder / "screen.png";
    std::ofstream(script) << lines << "screenshot " << shot.string() << "\n";
    const std::string command = game + " --windowed --size " + size + " --scene 0 --data-dir " + (folder / "data").string() +
                                " --script " + script.string() + " > " + (folder / "out.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto image = render::readImageFile(shot);
    EXPECT_TRUE(image) << (image ? "" : image.error());
    return image ? image.value() : render::Image{};
}

}  // namespace bayline::test
