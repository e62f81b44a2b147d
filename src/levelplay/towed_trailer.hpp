#pragma once
// Reversing with a trailer in tow, for the waypoint driver. Backing up, a trailer's angle
// to the car grows by itself, so the driver steers the trailer, not the car: the trailer's
// axle aims along the path (pure pursuit of a point further back along it), which asks for
// a hitch angle, and the car's steering holds the hitch at that angle.
#include <functional>
#include <optional>

#include <glm/glm.hpp>

namespace bayline {
class GameObject;
}

namespace bayline::levelplay {

struct TowedTrailer {
    glm::vec2 axle{0.0f};          // the trailer's axle centre on the ground
    glm::vec2 forward{0.0f, 1.0f};   // the way its drawbar points
    float hitchToAxle = 3.25f;     // metres
};

// The trailer coupled to `car` (a child whose joint holds the car's body), if any.
[[nodiscard]] std::optional<TowedTrailer> towedTrailer(const GameObject& car);

// The steer (-1 full left .. 1 full right) that backs the trailer along the path; `pathAt`
// gives the path's point at a distance along it, `along` the distance of a point.
[[nodiscard]] float trailerReverseSteer(glm::vec2 carForward, const TowedTrailer& trailer,
                                        const std::function<float(glm::vec2)>& along,
                                        const std::function<glm::vec2(float)>& pathAt, float maxSteerDeg);

}  // namespace bayline::levelplay
