#pragma once
// Pointer events (the mouse's primary button and fingers) and the touch records the game
// reads. Positions are screen pixels with the origin at the bottom left, y up.
#include <glm/glm.hpp>

namespace bayline::input {

// A Move while the pointer is down is a drag; a mouse Move with the button up is a hover.
enum class PointerPhase { Down, Move, Up };

// Mouse: the desktop mouse's primary button; it never appears among the touches.
// Touch: a finger; it appears among the touches while down.
enum class PointerSource { Mouse, Touch };

// Pointer 0 is the mouse or the first finger and also drives the mouse state (position,
// primary button, "Mouse X"/"Mouse Y"), as phone engines emulate the mouse from the first
// touch. Further fingers use ids 1, 2, ...
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    glm::vec2 position{0.0f};
    PointerSource source = PointerSource::Touch;
    bool operator==(const PointerEvent&) const = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};   // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Window systems count pixels from the top left, y down; the input layer from the bottom left.
[[nodiscard]] inline glm::vec2 fromTopLeft(glm::vec2 topLeftPixels, float screenHeight) {
    return {topLeftPixels.x, screenHeight - topLeftPixels.y};
}

}  // namespace bayline::input
