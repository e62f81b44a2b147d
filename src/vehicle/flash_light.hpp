#pragma once
// FlashLight: the turn indicators. While active with a target, the side of the car nearer
// to the target blinks: flashLights[0] is the left light, [1] the right, each "on" at
// intensity 1 and "off" at 0, flashTime scaled seconds per phase. The side is judged from
// two points on the car's own object, found by name when the component starts:
// "IndicatorLeft" and "IndicatorRight" (children at any depth); without them the
// indicators never choose a side.
//
// A running blink is not restarted while its flag is set, so the side changes only when
// the other side becomes nearer. A tie (target on the centre line) stops both blinks where
// they are and logs "Cancel". Switching isActive off stops the blinking and puts both
// lights out.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::render {
class Light;
}

namespace bayline::vehicle {

class FlashLight final : public Component {
public:
    std::vector<Ref<render::Light>> flashLights;   // [0] left, [1] right
    float distanceRight = 0.0f;                    // metres from the right point to the target, this frame
    float distanceLeft = 0.0f;
    Ref<GameObject> tTarget;
    float flashTime = 0.47f;                       // scaled seconds of each on and each off phase
    bool isActive = false;
    bool fRight = false;                           // the right blink was the last one started
    bool fLeft = false;

    void start() override;
    void update() override;

    void SetTarget(GameObject* newTarget);
    Sequence RightFlashing();
    Sequence LeftFlashing();

    // The side points, once found.
    [[nodiscard]] GameObject* leftPoint() const { return tLeft.get(); }
    [[nodiscard]] GameObject* rightPoint() const { return tRight.get(); }

    [[nodiscard]] std::vector<std::string> checkLimits() const;

    static constexpr const char* kLeftPointName = "IndicatorLeft";
    static constexpr const char* kRightPointName = "IndicatorRight";

private:
    enum Side { kLeft = 0, kRight = 1 };
    // Start the blink of one side unless its flag says it already runs.
    void flashToward(Side side);
    Sequence flashing(Side side);
    void setLight(Side side, float intensity);
    void switchOff();

    Ref<GameObject> tLeft;
    Ref<GameObject> tRight;
    bool wasActive_ = false;
    bool refused_ = false;
};

}  // namespace bayline::vehicle
