#pragma once
// The parking bay of a level: a slow enough entry of the car's "Parking" detector turns
// the bay green, swaps the driving controls for the park button and holds the car; the
// park button then runs the pass sequence that shows the success panel and unlocks the
// next level.
//
// The bay takes a car only when the car stands inside its painted lines. The volume is the
// bay's painted rectangle widened by the level's tolerance on every side; the car's
// detector is one trigger post at each corner of its footprint. The footprint and the
// volume are both rectangles, so the footprint is inside exactly when its four corners
// are: the detector "enters" the bay when its last post does while the others are in.
// Only the heading is left for a test of its own: with all posts in, the car must lie
// within maxHeadingError of the bay's axis (either way round, or nose along the bay's
// heading when mustFaceBayHeading is set). A car that came in slowly but crooked is taken
// once it straightens inside the lines; one that came in too fast has to leave the lines
// and come in again. A detector of a single collider still works: its entry is the entry.
//
// A lost level stays lost: once the crash allowance has failed the level, bay entries and
// park presses do nothing.
#include <memory>
#include <set>

#include <glm/glm.hpp>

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
    float maxHeadingError = 10.0f;     // degrees between the car's axis and the bay's
    bool mustFaceBayHeading = false;   // nose-in (or reverse-in) bays: the car faces the bay's heading

    void awake() override;
    void start() override;
    // The level-end brake goes on after the frame's driving input, so a held throttle,
    // which releases the brakes each frame, can never win over it.
    void lateUpdate() override;
    void onTriggerEnter(Component& otherCollider) override;
    void onTriggerStay(Component& otherCollider) override;
    void onTriggerExit(Component& otherCollider) override;

    void missionPassbtn();

    // A bay entry counts at a speed value of 10 or less.
    [[nodiscard]] static bool slowEnoughToPark(float speedValue) { return !(speedValue > kMaxParkingSpeed); }
    static constexpr float kMaxParkingSpeed = 10.0f;
    static constexpr float kPassMessageSeconds = 2.0f;

    // Whether a car whose axis points along `carForward` (ground x, z) lies close enough
    // to the axis of a bay facing `bayForward`.
    [[nodiscard]] bool headingFits(glm::vec2 carForward, glm::vec2 bayForward) const;

private:
    Sequence passSequence();
    [[nodiscard]] bool levelLost() const;
    [[nodiscard]] bool detectorInside(const Component& post) const;
    void tryAccept(const Component& post);
    void accept();

    // The detector posts inside the volume now (compared, never followed), and whether they
    // all came in at parking speed since the detector was last wholly inside.
    std::set<const Component*> postsInside_;
    bool slowEntry_ = false;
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
