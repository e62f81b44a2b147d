// level_builder ASSETS [OUT]: expands ASSETS/levels/level_*.json into the layout templates
// (templates/Level_NN.json, LevelLayouts.json, LevelRecords.json) and levels/carousel.json,
// written under OUT (the asset folder itself by default). A bad map stops the run with the
// file and the field, and nothing is written.
#include <iostream>

#include "level_build.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: level_builder ASSETS [OUT]\n";
        return 1;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path out = argc == 3 ? argv[2] : argv[1];
    auto files = bayline::tools::buildLevels(assets);
    if (!files) {
        std::cerr << "level_builder: " << files.error() << "\n";
        return 1;
    }
    if (auto r = bayline::tools::writeLevels(files.value(), out); !r) {
        std::cerr << "level_builder: " << r.error() << "\n";
        return 1;
    }
    std::cout << "level_builder: " << files.value().size() << " files written under " << out.string() << "\n";
    return 0;
}
