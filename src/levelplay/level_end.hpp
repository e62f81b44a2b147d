#pragma once
// The parking bay of a level: a slow enough entry of the car's "Parking" detector turns
// the bay green, swaps the driving controls for the park button and holds the car; the
// park button then runs the pass sequence that shows the success panel and unlocks the
// next level.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::render {
class Material;
}
namespace bayline::vehicle {
class VehicleController2017;
}

namespace bayline::levelplay {

class LevelEnd final : public Component {
public:
    static Ref<LevelEnd> instance;

    Ref<GameObject> Missionpasspanel;
    Ref<GameObject> PauseBtn;          // found at start by tag "pauseBtn"
    Ref<GameObject> LevelEndSound;     // found at start by tag "Sound1"
    int CurrentLevel = 0;
    bool End = false;
    Ref<GameObject> ParkingBtn;
    Ref<GameObject> Controls;          // found at start by tag "Controls"
    Ref<GameObject> Information;       // kept for the scene data; the panel comes from Getter
    bool applybrake = false;
    Ref<GameObject> player;            // found at start by tag "Player"
    Ref<vehicle::VehicleController2017> vehicleController;
    std::shared_ptr<render::Material> green;

    void awake() override;
    void start() override;
    // The level-end brake goes on after the frame's driving input, so a held throttle,
    // which releases the brakes each frame, can never win over it.
    void lateUpdate() override;
    void onTriggerEnter(Component& otherCollider) override;

    void missionPassbtn();

    // A bay entry counts at a speed value of 10 or less.
    [[nodiscard]] static bool slowEnoughToPark(float speedValue) { return !(speedValue > kMaxParkingSpeed); }
    static constexpr float kMaxParkingSpeed = 10.0f;
    static constexpr float kPassMessageSeconds = 2.0f;

private:
    Sequence passSequence();
};

// The park button: hands its press to the live bay.
class ParkCar final : public Component {
public:
    Ref<LevelEnd> obj;   // kept for the scene data
    void ParkCarBtn();
};

// Marks a bay object; no behaviour.
class ParkingPointr final : public Component {
public:
    std::shared_ptr<render::Material> Parking;
};

}  // namespace bayline::levelplay
