#pragma once
// On the next-level button of the level scene: the last level has no next one, so the
// button takes itself away whenever it would show there (the stored index would otherwise
// point past the last layout).
#include "platform/core/component.hpp"

namespace bayline::menus {

class HideOnLastLevel final : public Component {
public:
    void onEnable() override;
};

}  // namespace bayline::menus
