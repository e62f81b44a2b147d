#include "garage/back_key.hpp"

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"

namespace bayline::garage {

void BackKey::update() {
    if (const auto* in = runtime().service<input::Input>(); in && in->getKeyDown(input::Key::Escape)) onBack.invoke();
}

}  // namespace bayline::garage
