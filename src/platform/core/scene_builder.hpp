#pragma once
// Builds objects from scene-file and template values. A malformed file stops the build
// with one message naming the file, the JSON path of the field and what was expected; a
// build whose references do not resolve names every one of them, one line each.
//
// An object made from a template ({"name": "PausePanel", "template": "PausePanel"}) is the
// template's tree, changed by what the scene object says:
//   - its own name, tag, layer, active and transform replace the template root's;
//   - its "components" and "children" are added to the root;
//   - its "overrides" list changes objects inside it, each entry aimed by "path" (the root
//     when absent or ""):
//       {"path": "Window", "active": false}       that object's own fields (name, tag,
//                                                 layer, active, transform)
//       {"path": "Resume", "component": "Button", "fields": {"onClick": [...]}}
//                                                 one component's fields; "index" picks the
//                                                 k-th component of that type
//       {"path": "Body", "components": [...], "children": [...]}     additions
//     An entry may combine them (applied in that order). A field set again replaces the
//     template's value, references included. A path, component or field that names nothing,
//     or an entry that changes nothing, is an error at that entry's JSON path.
// Templates may be made of templates; a template's references resolve against its own
// root first, then against the scene it is placed in.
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
