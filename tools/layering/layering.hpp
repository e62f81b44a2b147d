#pragma once
// The layering check: holds every include line of the source tree to the module
// declarations (cmake/Modules.cmake writes them to module_manifest.json).
//
// A file belongs to the module whose folder holds it (src/FOLDER/), or tests that module
// (tests/FOLDER/), or to neither (src/main.cpp, tools/, fuzz/, other tests; bench/ may use
// the backends). The rules:
//   - a module includes headers of itself and of the modules it depends on, directly or
//     through them; a platform module never includes a game folder;
//   - a backend's headers (Bullet, SDL, GL, ...) appear only in the modules that declare
//     that backend, in their tests, and in bench/;
//   - a module's private headers are included only by its own folder and its tests.
// tests/fixtures/ is data, not code, and is not read.
#include <filesystem>
#include <string>
#include <vector>

namespace bayline::layering {

struct Violation {
    std::string file;   // relative to the source root
    int line = 0;
    std::string message;
};

struct Report {
    std::vector<Violation> violations;
    int filesRead = 0;
    int includesRead = 0;
    std::string error;   // the manifest could not be read; nothing was checked
};

// Checks the tree under the manifest's sourceRoot (or `root`, when given).
[[nodiscard]] Report checkLayering(const std::filesystem::path& manifest, const std::filesystem::path& root = {});

}  // namespace bayline::layering
