/*
 * Adds the car's final pose to the end state: installCarOutcome() registers carPose() as a
 * callback, which looks the car up when it is called rather than when it is installed.
 */
#include "vehicle/car_outcome.hpp"

#include <initializer_list>

#include "platform/core/end_state_fields.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::vehicle {
namespace {

Value floats(std::initializer_list<float> values) {
    Value::Array out;
    for (float f : values) out.emplace_back(f);
    return Value(std::move(out));
}

Value carPose(const Runtime& runtime) {
    const GameObject* car = runtime.findWithTag("Player");
    if (!car) return Value();
    const glm::vec3 p = car->transform().position();
    const glm::quat q = car->transform().rotation();
    // The quaternion's parts are listed by name because glm's constructor takes w first, while the
    // reported order has it last.
    return Value(Value::Object{{"position", floats({p.x, p.y, p.z})}, {"rotation", floats({q.x, q.y, q.z, q.w})}});
}

}  // namespace

void installCarOutcome(Runtime& runtime) { addEndStateField(runtime, "car", carPose); }

}  // namespace bayline::vehicle
