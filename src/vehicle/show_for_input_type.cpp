/*
 * Sets the listed objects active or inactive each frame by the current input kind, once an
 * InputSystem instance exists.
 */
#include "vehicle/show_for_input_type.hpp"

#include "platform/core/game_object.hpp"

namespace bayline::vehicle {

void ShowForInputType::update() {
    const InputSystem* input = InputSystem::instance.get();
    if (!input) return;
    for (const Ref<GameObject>& object : objects)
        setActive(object, input->controllType == inputType);
}

}  // namespace bayline::vehicle
