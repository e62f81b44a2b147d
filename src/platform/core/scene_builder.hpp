#pragma once
// Builds objects from scene-file and template values. A malformed file stops the build
// with one message naming the file, the JSON path of the field and what was expected.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/result.hpp"
#include "platform/core/value.hpp"

namespace bayline {

class GameObject;
class Runtime;
class Scene;

// A whole scene, not yet live: its objects get creation callbacks when it activates.
[[nodiscard]] Result<std::unique_ptr<Scene>> buildScene(Runtime& runtime, const Value& document,
                                                        const std::string& file, std::string name, int buildIndex);

// Incremental build for asynchronous loads: prepare, then build root objects one by one.
class SceneBuild {
public:
    SceneBuild(Runtime& runtime, Value document, std::string file, std::string name, int buildIndex);
    ~SceneBuild();
    [[nodiscard]] Result<void> validateHeader();
    [[nodiscard]] std::size_t rootCount() const;
    [[nodiscard]] std::size_t built() const { return next_; }
    // Builds the next root object; false with an error once something fails.
    [[nodiscard]] Result<void> buildNext();
    // Resolves references and checks component limits; the scene is then ready.
    [[nodiscard]] Result<std::unique_ptr<Scene>> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
    std::size_t next_ = 0;
};

// A template's object tree, detached: the caller adopts it into a scene or parent.
[[nodiscard]] Result<std::unique_ptr<GameObject>> buildTemplate(Runtime& runtime, const Value& document,
                                                                const std::string& file);

// A template file loaded once and instantiated many times.
struct TemplateAsset {
    std::string name;
    std::string file;
    Value document;
};

}  // namespace bayline
