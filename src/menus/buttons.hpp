#pragma once
// A swatch button: a click puts its material on every listed object's mesh renderer.
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::render {
class Material;
}

namespace bayline::menus {

class Buttons final : public Component {
public:
    std::shared_ptr<render::Material> Mat;
    std::vector<Ref<GameObject>> PaintObject;

    // Listens to the button on its own object.
    void start() override;
    void Onclick();
};

}  // namespace bayline::menus
