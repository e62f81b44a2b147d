#pragma once
// The carousel's camera: frames the shown level's start (its spot for the showcase car) and
// its bay together, from behind and above the start looking along the way to the bay, with
// the picture's centre right of the screen's so the level card on the left hides none of it.
// It eases to each newly shown level.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::menus {

class onLevelSelection;

class PreviewFraming final : public Component {
public:
    Ref<onLevelSelection> carousel;
    float pitch = 38.0f;      // degrees below the horizon
    float margin = 6.0f;      // metres kept round the start and the bay
    float shiftRight = 0.25f; // the framed scene's centre, as a share of the half-width, right of the screen's centre
    float damping = 4.0f;     // rate of the easing, per second

    void start() override;
    void lateUpdate() override;

private:
    void frame(float t);
};

}  // namespace bayline::menus
