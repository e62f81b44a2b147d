/*
 * Runs the car in two loops that share currentSpeed, currentGear and reversing: the per-frame
 * update and the GearChanging sequence launched by start. Each update first applies the inputs
 * last stored by Move and only then measures the body, so revs, steering limit and gear choice
 * work from speeds already measured. Brake torque and lamp glow are not recomputed every frame;
 * they stay as set until a drive step with throttle and no handbrake clears them. A refused car
 * never starts the sequence, and its update and brake calls return at once.
 */
#include "vehicle/vehicle_controller.hpp"

#include <array>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/field_codec.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "vehicle/drive_rules.hpp"
#include "vehicle/refusal.hpp"
#include "vehicle/wheel_models.hpp"

namespace bayline::vehicle {
namespace {

// The order the drive step and the brakes visit the wheels in: rear pair first.
constexpr std::array<std::size_t, 4> kDriveOrder{2, 3, 0, 1};
// kDriveOrder reaches index 3, so four colliders are the least that fill it. More are accepted,
// but the drive step and the brakes do not touch them.
constexpr std::size_t kWheelsNeeded = 4;

}  // namespace

Ref<VehicleController2017> VehicleController2017::instance;

// Gathers every problem instead of stopping at the first, so one refusal shows all that has to be
// corrected.
std::vector<std::string> VehicleController2017::checkLimits() const {
    std::vector<std::string> problems;
    if (Wheel_Colliders.size() < kWheelsNeeded)
        problems.push_back(fmt::format("at least {} wheel colliders needed (Wheel_Colliders has {})", kWheelsNeeded,
                                       Wheel_Colliders.size()));
    for (std::size_t i = 0; i < Wheel_Colliders.size(); ++i)
        if (!Wheel_Colliders[i]) problems.push_back(fmt::format("Wheel_Colliders[{}] is not set", i));
    // Measured against the actual collider count, not against four: a car with six colliders needs
    // six models.
    if (Wheel_Transforms.size() < Wheel_Colliders.size())
        problems.push_back(fmt::format("a wheel model for each of the {} wheel colliders needed (Wheel_Transforms has {})",
                                       Wheel_Colliders.size(), Wheel_Transforms.size()));
    for (std::size_t i = 0; i < Wheel_Transforms.size() && i < Wheel_Colliders.size(); ++i)
        if (!Wheel_Transforms[i]) problems.push_back(fmt::format("Wheel_Transforms[{}] is not set", i));
    // A count below 1 is reported alone, because cast to an unsigned size a negative count would
    // turn into a huge demand on gearsPower.
    if (numberOfGears < 1) problems.push_back(fmt::format("numberOfGears must be at least 1 (found {})", numberOfGears));
    else if (gearsPower.size() < static_cast<std::size_t>(numberOfGears))
        problems.push_back(fmt::format("a gearsPower entry for each of the {} gears needed (gearsPower has {})",
                                       numberOfGears, gearsPower.size()));
    if (nextGearSpeed == 0.0f) problems.push_back("nextGearSpeed must not be 0");
    // start() uses the body without a null test and depends on this check.
    if (!gameObject().getComponent<physics::Rigidbody>())
        problems.push_back("a Rigidbody on the car's own object needed");
    return problems;
}

// The refusal comes before instance is set, so a refused car never displaces the one that level
// logic reaches.
void VehicleController2017::start() {
    if (refuseMisconfigured(*this, "VehicleController2017", checkLimits())) {
        refused_ = true;
        return;
    }
    instance.reset(this);
    startSequence("GearChanging", GearChanging());
    if (auto* first = wheel(0))
        if (auto* body = first->gameObject().getComponentInParent<physics::Rigidbody>())
            body->setCenterOfMass(glm::vec3(0.0f));
    rigid.reset(gameObject().getComponent<physics::Rigidbody>());
    rigid->interpolation = physics::RigidbodyInterpolation::Interpolate;
    // On a car whose wheels hang on its own body this replaces the value set above.
    rigid->setCenterOfMass(COM);
    audioCar.reset(findComponentByType(gameObject(), "VehicleAudio2017", 0));
    ownLightMaterial();
}

void VehicleController2017::ownLightMaterial() {
    // The material asset outlives scenes and is shared by every car that names it: lit on
    // one car it would light the others, and the menu's car after a level.
    if (!lightMaterial) return;
    // The old pointer is kept because the loop must still recognise lamps that draw with the asset
    // after lightMaterial has moved on to the copy.
    const std::shared_ptr<render::Material> shared = lightMaterial;
    lightMaterial = std::make_shared<render::Material>(*shared, shared->name);
    for (render::MeshRenderer* lamp : gameObject().getComponentsInChildren<render::MeshRenderer>(true))
        if (lamp->sharedMaterial() == shared) lamp->setSharedMaterial(lightMaterial);
}

void VehicleController2017::update() {
    if (refused_) return;
    VehicleEngine();
    physics::Rigidbody* body = rigid.get();
    if (!body) return;
    velocity = body->velocity;
    currentSpeed = kSpeedScale * glm::length(velocity);
    // Undoing the car's rotation gives the velocity along its own axes, so a negative z means
    // rolling backwards whichever way the car faces. At rest z is 0, which counts as not
    // reversing.
    localVel = glm::inverse(transform().rotation()) * velocity;
    reversing = localVel.z < 0.0f;
    placeWheelModels();
}

// The values stay until the next call, so one Move with hand set keeps braking on every
// controllable frame.
void VehicleController2017::Move(float motor, float steer, bool hand) {
    throttleInput = motor;
    steerInput = steer;
    handBrake = hand;
}

// The brake holds only while no drive step releases it: with canControll on, the handbrake off and
// throttle pressed, the next update sets the torque back to 0. With canControll off it stays.
void VehicleController2017::Brake() {
    if (refused_) return;
    setBrakeTorque(brakePower);
    setBrakeGlow(true);
}

// With the default brakePower this is 4200 per wheel. The drive step can undo it as it does Brake,
// and a held handbrake would lower it to brakePower again, so it lasts reliably only with
// canControll off.
void VehicleController2017::LevelBarake() {
    if (refused_) return;
    setBrakeTorque(3.0f * brakePower);
    setBrakeGlow(true);
}

void VehicleController2017::LightIntensity(int type, float value) {
    if (refused_ || type != 0) return;
    for (const auto& light : brakeLights)
        if (light) light->intensity = value;
    // The lamps glow with the lights they stand for.
    setBrakeGlow(value > 0.0f);
}

// The glow has two states: light intensities of 0.5 and 5 both give kBrakeLightOn. After start
// this writes to the car's own copy of the material.
void VehicleController2017::setBrakeGlow(bool lit) {
    if (lightMaterial) lightMaterial->setFloat("_Intensity", lit ? kBrakeLightOn : 0.0f);
}

float VehicleController2017::CurveFactor(float factor) { return curveFactor(factor); }

float VehicleController2017::ULerp(float from, float to, float value) { return unclampedLerp(from, to, value); }

// Revs are updated even when the car may not be controlled, so the engine sound keeps following
// its speed. The early return then leaves motor torque, steer angles and drag as they were last
// set.
void VehicleController2017::VehicleEngine() {
    CalculateRevs();
    if (!canControll) return;
    physics::Rigidbody* body = rigid.get();
    if (body) body->drag = kDrivingDrag;

    const float torque = wheelMotorTorque(enginePower, throttleInput, currentGearPower());
    for (std::size_t i : kDriveOrder)
        if (auto* w = wheel(i)) w->motorTorque = torque;

    // The limit uses the speed of the previous frame.
    const float limit = steerLimitAt(maxSteer, currentSpeed);
    for (std::size_t i : {std::size_t{1}, std::size_t{0}})
        if (auto* w = wheel(i)) w->steerAngle = clampLoose(maxSteer * steerInput, -limit, limit);

    // Returning here skips the throttle branch, which would release the brake just applied. It
    // also keeps kDrivingDrag, even with the throttle at 0.
    if (handBrake) {
        // The motor torque stays applied together with the brake.
        Brake();
        return;
    }
    if (throttleInput == 0.0f) {
        // Brake torques keep their values: a braked car stays braked until throttle returns.
        if (body) body->drag = kCoastingDrag;
    } else {
        setBrakeTorque(0.0f);
        // Released brakes put the lamps out; lit for good, they showed a brake after it ended.
        setBrakeGlow(false);
    }
}

// The target depends on currentGear and can jump at a shift; easing from the previous GearFactor
// spreads that jump over several frames.
void VehicleController2017::CalculateGearFactor() {
    const float target = gearBandPosition(currentSpeed, nextGearSpeed, currentGear, numberOfGears);
    GearFactor = easeGearFactor(GearFactor, target, runtime().time().deltaTime);
}

// GearFactor has to be refreshed first, or the revs would lag one more frame behind.
void VehicleController2017::CalculateRevs() {
    CalculateGearFactor();
    Revs = revsFor(GearFactor, currentGear, numberOfGears);
}

// Each pass moves at most one gear, so going from gear 5 to gear 2 takes three passes. Rolling
// backwards is the exception and selects gear 0 directly. While an up-shift waits out its delay
// nothing else is decided: a car that starts rolling back meanwhile still gets the higher gear,
// then drops to 0 on the next pass.
Sequence VehicleController2017::GearChanging() {
    for (;;) {
        co_await wait(0.01f);
        if (reversing) {
            currentGear = 0;
            continue;
        }
        switch (gearShiftFor(currentSpeed, nextGearSpeed, currentGear, numberOfGears)) {
            case GearShift::Down:
                co_await wait(0.0f);
                --currentGear;
                break;
            case GearShift::Up:
                // Lands GearShiftDelay after the decision, whatever the speed does meanwhile.
                co_await wait(GearShiftDelay);
                ++currentGear;
                break;
            case GearShift::None:
                break;
        }
    }
}

// Null for an index past the list as well as for an unset collider, which is why callers test the
// result.
physics::WheelCollider* VehicleController2017::wheel(std::size_t index) const {
    return index < Wheel_Colliders.size() ? Wheel_Colliders[index].get() : nullptr;
}

void VehicleController2017::setBrakeTorque(float torque) {
    for (std::size_t i : kDriveOrder)
        if (auto* w = wheel(i)) w->brakeTorque = torque;
}

// Clamps the index into the table: with 3 entries, gear 5 reads entry 2 and a negative gear reads
// entry 0. An empty table gives a multiplier of 0.
float VehicleController2017::currentGearPower() const {
    if (gearsPower.empty()) return 0.0f;
    const auto last = static_cast<int>(gearsPower.size()) - 1;
    const int gear = currentGear < 0 ? 0 : (currentGear > last ? last : currentGear);
    return gearsPower[static_cast<std::size_t>(gear)];
}

// The vehicle:: qualifier is needed: inside the class the member's own name hides the free
// function, and the call would not compile.
void VehicleController2017::placeWheelModels() { vehicle::placeWheelModels(Wheel_Colliders, Wheel_Transforms); }

}  // namespace bayline::vehicle
