#pragma once
// MenuCamera: a menu camera that a shared scene object brings along; in a garage scene (a
// scene whose name contains "Garage") it switches its own object off when it starts, since
// the garage camera is in charge there.
#include "platform/core/component.hpp"

namespace bayline::cameras {

class MenuCamera final : public Component {
public:
    void start() override;
};

}  // namespace bayline::cameras
