#pragma once
// A loaded scene: its root objects, its name and build index.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"

namespace bayline {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Objects of a scene that is still loading are not live: they get no callbacks yet.
    [[nodiscard]] bool live() const { return live_; }

private:
    friend class Runtime;
    friend class SceneBuild;
    friend class GameObject;
    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool live_ = false;
};

}  // namespace bayline
