#pragma once
// The loading screen: the moment it is shown it loads the level scene in the background,
// shows the progress as a percentage and a bar, and lets the level take over once only
// its activation remains.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {
class Registry;
}
namespace bayline::ui {
class Slider;
class Text;
}  // namespace bayline::ui

namespace bayline::menus {

void registerMenuComponents(Registry& registry);

class Loading final : public Component {
public:
    Ref<ui::Text> m_Text;
    Ref<ui::Slider> bar;

    void start() override;

    // The engine's progress stops at 0.9 while activation is held; these stretch 0..0.9
    // over the whole display, so 0.9 shows 100% and a full bar.
    static constexpr float kPercentPerProgress = 112.1f;
    static constexpr float kBarPerProgress = 1.121f;
    // The whole percent shown for a progress: cut towards zero, never above 100.
    [[nodiscard]] static int percentShown(float progress);

private:
    friend void registerMenuComponents(Registry& registry);
    Sequence LoadingSequence();
    int intgr = 0;   // the last percentage shown
};

}  // namespace bayline::menus
