/*
 * Forwards the panel buttons to the shared object switches, which ignore an empty target;
 * LoadLevel ignores its name.
 */
#include "garage/phone_menu.hpp"

#include "garage/object_switches.hpp"

namespace bayline::garage {

void PhoneMenu::SetTrue(GameObject* target) { showObject(target); }
void PhoneMenu::SetFalse(GameObject* target) { hideObject(target); }
void PhoneMenu::ToggleObject(GameObject* target) { toggleObject(target); }
void PhoneMenu::LoadLevel(const std::string& /*name*/) {}

}  // namespace bayline::garage
