#pragma once
// What the fuzz targets share: a scratch folder for inputs the loaders read from files, and
// a headless game runtime with every component type, on an in-memory store.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/app/store_journal.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::fuzz {

// A folder of this process, emptied on first use and removed at exit.
[[nodiscard]] const std::filesystem::path& scratch();
// Writes the input to scratch()/relative (folders made as needed) and returns the path.
std::filesystem::path writeInput(const std::filesystem::path& relative, const std::uint8_t* data, std::size_t size);

// The game as it runs headless, over the shipped assets, with no scenes in its build list
// so nothing a component does loads a real scene. Errors are logged quietly.
class GameRuntime {
public:
    GameRuntime();
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    [[nodiscard]] Runtime& runtime() { return *runtime_; }
    // Makes an empty scene the active one.
    void loadEmptyScene();
    void frames(int n);

private:
    app::SeededStore store_{{}};
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace bayline::fuzz
