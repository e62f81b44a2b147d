#pragma once
// In the challenge level scene: switches on exactly the layout of the stored challenge level.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::menus {

class LevelLoader final : public Component {
public:
    std::vector<Ref<GameObject>> Levels;

    void start() override;
};

}  // namespace bayline::menus
