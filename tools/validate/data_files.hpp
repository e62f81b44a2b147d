#pragma once
// The shipped data files other than scenes and templates, each read through readDataFile
// (platform/core/data_file.hpp) as the game reads it: level maps, the level carousel,
// materials, animation clips and render textures.
#include <functional>
#include <string>

namespace bayline {
class Runtime;
}

namespace bayline::tools {

// Reports each file the game would refuse; returns how many files were read.
int checkDataFiles(Runtime& runtime, const std::function<void(const std::string&)>& report);

}  // namespace bayline::tools
