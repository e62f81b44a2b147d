#pragma once
// VehicleController2017: the drive model of the player's car. Each frame it turns the
// throttle, steer and handbrake given to Move into motor torque, brake torque and steer
// angle on four wheel colliders, measures the speed value, moves the wheel models to the
// wheel colliders' poses, and keeps an automatic gearbox and the engine revs.
//
// Wheel colliders 0 and 1 steer; all four drive and brake. A car whose data breaks the
// limits in checkLimits() is refused by the scene loader, and one assembled in code is
// refused when it starts (one log line; the controller then does nothing at all).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::physics {
class Rigidbody;
class WheelCollider;
}  // namespace bayline::physics
namespace bayline::render {
class Light;
class Material;
}  // namespace bayline::render

namespace bayline::vehicle {

class VehicleController2017 final : public Component {
public:
    // The controller that started last; level logic reaches the car through it.
    static Ref<VehicleController2017> instance;

    bool canControll = false;
    std::vector<Ref<physics::WheelCollider>> Wheel_Colliders;
    std::vector<Ref<GameObject>> Wheel_Transforms;   // the wheel model of each wheel collider
    Ref<GameObject> steeringWheel;                   // kept for the scene data; no rule moves it
    float currentSpeed = 0.0f;                       // 1.75 x |body velocity|
    float enginePower = 3000.0f;                     // N·m at full throttle before the gear multiplier
    float brakePower = 1400.0f;                      // N·m per wheel
    std::vector<float> gearsPower;                   // torque multiplier per gear
    glm::vec3 COM{0.0f};                             // centre of mass, car's local space
    float maxSteer = 43.0f;                          // degrees
    float maxSpeed = 74.0f;                          // upgraded by the garage; the drive model ignores it
    float throttleInput = 0.0f;
    float steerInput = 0.0f;
    bool handBrake = false;
    glm::vec3 localVel{0.0f};
    bool reversing = false;
    Ref<physics::Rigidbody> rigid;
    int numberOfGears = 10;
    int currentGear = 1;
    float GearFactor = 0.0f;
    float Revs = 0.0f;
    float GearShiftDelay = 0.3f;                     // scaled seconds from the up-shift decision to the shift
    std::vector<Ref<render::Light>> brakeLights;
    std::vector<Ref<render::Light>> reverseLights;
    // Its "_Intensity" shows the brake; at start the car takes its own copy of it, on
    // every lamp of the car that draws with it.
    std::shared_ptr<render::Material> lightMaterial;
    float nextGearSpeed = 300.0f;                    // speed value at the top of the whole gear range

    void start() override;
    void update() override;

    // Stores the inputs for the next drive step; nothing else.
    void Move(float motor, float steer, bool hand);
    // brakePower on every wheel, and the brake lamps glowing until the brakes are released.
    void Brake();
    // The level-end brake: three times brakePower on every wheel, the lamps glowing.
    void LevelBarake();
    // Type 0 sets the intensity of every brake light, and the lamps glow while it is above
    // 0; other types do nothing.
    void LightIntensity(int type, float value);

    static float CurveFactor(float factor);
    static float ULerp(float from, float to, float value);
    void VehicleEngine();
    void CalculateRevs();
    void CalculateGearFactor();
    // The gearbox: a sequence that runs from start for as long as the car is active.
    Sequence GearChanging();

    // What is wrong with this car's data for the drive model; empty when it can drive.
    [[nodiscard]] std::vector<std::string> checkLimits() const;
    // True once start() refused the car.
    [[nodiscard]] bool refused() const { return refused_; }

    static constexpr float kSpeedScale = 1.75f;
    static constexpr float kDrivingDrag = 0.1f;
    static constexpr float kCoastingDrag = 1.0f;   // with the throttle released
    static constexpr float kBrakeLightOn = 0.1f;

private:
    [[nodiscard]] physics::WheelCollider* wheel(std::size_t index) const;
    void setBrakeTorque(float torque);
    // gearsPower of the current gear; the starting gear 1 of a one-gear car reads as gear 0.
    [[nodiscard]] float currentGearPower() const;
    void placeWheelModels();
    void ownLightMaterial();
    void setBrakeGlow(bool lit);

    glm::vec3 velocity{0.0f};
    Ref<Component> audioCar;   // the engine sound on the car, when it has one
    bool isMobile = false;
    bool refused_ = false;
};

}  // namespace bayline::vehicle
