#pragma once
// PhoneMenu: the operations of the garage's phone-style panel buttons: show, hide or toggle
// a sub-panel. LoadLevel is bound by some buttons and does nothing.
#include <string>

#include "platform/core/component.hpp"

namespace bayline::garage {

class PhoneMenu final : public Component {
public:
    void SetTrue(GameObject* target);
    void SetFalse(GameObject* target);
    void ToggleObject(GameObject* target);
    void LoadLevel(const std::string& name);
};

}  // namespace bayline::garage
