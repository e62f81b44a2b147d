// texgen OUTPUT_DIR: paints every game texture as OUTPUT_DIR/NAME.png (the committed copies
// live in assets/textures). Each file is written under a temporary name and renamed into
// place, so an interrupted run never leaves a cut-off image.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "textures.hpp"

int main(int argc, char** argv) {
    using namespace bayline::texgen;
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "texgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    auto recipes = surfaceTextures();
    for (auto& r : signTextures()) recipes.push_back(std::move(r));
    for (const TextureRecipe& r : recipes) {
        const auto file = dir / (r.name + ".png");
        const auto partial = dir / (r.name + ".png.partial");
        if (!writePng(partial, r.paint())) {
            std::fprintf(stderr, "texgen: cannot write %s\n", partial.c_str());
            return 1;
        }
        std::filesystem::rename(partial, file, ec);
        if (ec) {
            std::fprintf(stderr, "texgen: cannot move %s into place: %s\n", file.c_str(), ec.message().c_str());
            return 1;
        }
    }
    return 0;
}
