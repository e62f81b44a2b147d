#pragma once
// ShowForInputType: shows objects only while the driving input is of one kind. The
// on-screen pedals and steering do nothing in the keyboard kind (the keys overwrite what
// they set every frame), so a desktop player is not shown controls that cannot work.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "vehicle/input_system.hpp"

namespace bayline::vehicle {

class ShowForInputType final : public Component {
public:
    InputType inputType = InputType::Mobile;
    std::vector<Ref<GameObject>> objects;

    void update() override;
};

}  // namespace bayline::vehicle
