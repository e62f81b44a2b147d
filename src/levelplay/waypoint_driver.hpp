#pragma once
// The waypoint driver: plays a level by itself, as a player at the keyboard would.
//
// Each frame it reads the car (pose, speed, the chosen direction) and the level's panels,
// and decides what its hands do for the next frame (driver_hands.hpp): in the keyboard
// input kind Up for the throttle, Down to brake, Left and Right to steer, R to change
// direction; in the on-screen kind the pedals, the steering wheel and the Reverse button,
// through pointer events. No control changes state within a quarter of a second of its
// last change, as a person's fingers do not. It never writes the car's or the input's
// fields. When the park button shows, it presses it through the UI, as a finger would.
//
// A solution (the level map's "solution") is a list of legs, each driven forward or in
// reverse through its waypoints. Steering is pure pursuit: the front wheels aim the rear
// axle along the circle through a point a little further down the path (the same
// geometry holds in reverse). Speed follows a profile that slows towards the end of each
// leg: a leg that ends in a change of direction stops there; the last leg rolls into the
// bay at parking speed. Where the path crosses a moving obstacle car's lane, the driver
// waits short of it until it can cross in time.
//
// A driver on a planned path (legs with headings) may re-plan (replan): at each stop
// between legs, and whenever the car strays further than offPathLimit from the path (it
// stops first), it plans again from where the car stands through what is left of the
// level, as a driver looks again at each stop; the new legs replace the rest of the old.
//
// A level flow other than the level manager's (the parking challenge) hands the driver a
// LevelWatch that reads its outcome, and asks it (holdAtEnd) to stop at the end of the
// last leg and hold the brake there, as a player holds the car in the bay until the level
// judges it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "levelplay/driver_hands.hpp"
#include "levelplay/level_map.hpp"
#include "planner/obstacles.hpp"

namespace bayline {
class Runtime;
class GameObject;
}  // namespace bayline

namespace bayline::levelplay {

struct DriverSettings {
    float cruiseSpeed = 4.0f;        // m/s where a leg sets none
    float reverseSpeed = 2.0f;       // m/s in reverse where a leg sets none
    float parkingSpeed = 1.4f;       // m/s rolling into the bay (accepted at 5.7 m/s or less)
    float braking = 1.2f;            // m/s² the speed profile plans with
    float sideways = 1.2f;           // m/s² of cornering the speed through bends allows
    float pathPull = 1.5f;           // how hard the steering pulls the front axle back onto the path
    float reverseLookAhead = 2.8f;
    float wheelBase = 0.0f;          // metres; 0 takes the car's own, from its wheel colliders
    float stopTolerance = 0.12f;     // metres short of a leg's end that count as there
    float standstill = 0.12f;        // m/s below which the car counts as stopped
    float moverClearance = 0.5f;     // metres kept between the car and a moving obstacle car
    bool holdAtEnd = false;          // stop at the last waypoint and hold there
    bool replan = false;             // plan again from the car at stops and when it strays
    float offPathLimit = 0.3f;       // metres off a planned path that call for a new plan
    float towingOffPathLimit = 0.6f; // the same with a trailer in tow
    float offHeadingLimit = 15.0f;   // degrees across a planned path, backing, that call for one
    float plannedSideways = 0.7f;    // m/s² of cornering on a planned path, which bends at near full lock
    int replanLimit = 24;            // new plans in one drive at most
};

// What a level tells the driver each frame.
struct LevelSignals {
    bool passed = false;
    bool failed = false;
    int hits = 0;   // collisions counted against the player so far
};
// Reads the level in play; nothing while it is not there.
using LevelWatch = std::function<std::optional<LevelSignals>(Runtime&)>;

enum class DriveOutcome {
    Driving,      // still on the way
    Parked,       // the success panel shows
    Failed,       // the failure panel shows
    Stuck,        // the route ended and the bay never accepted the car, or it cannot be driven
};

[[nodiscard]] const char* outcomeName(DriveOutcome outcome);

class WaypointDriver {
public:
    WaypointDriver(Runtime& runtime, std::vector<SolutionLeg> legs, DriverSettings settings = {}, LevelWatch watch = {});
    ~WaypointDriver();

    // Once per frame, between frames: reads the level and sets the keys the next frame sees.
    void step();

    [[nodiscard]] DriveOutcome outcome() const { return outcome_; }
    [[nodiscard]] std::size_t legIndex() const { return leg_; }
    [[nodiscard]] std::size_t legCount() const { return legs_.size(); }
    [[nodiscard]] const std::string& note() const { return note_; }   // why it is stuck
    [[nodiscard]] bool parkButtonPressed() const { return parkPressed_; }
    // Collisions counted against the crash allowance so far.
    [[nodiscard]] int crashes() const { return crashes_; }
    // New plans made on the way.
    [[nodiscard]] int replans() const { return replans_; }

    // Lets go of every control this driver holds (the run is over, or it is being removed).
    void releaseKeys();

private:
    enum class Phase { WaitingForCar, Driving, Stopping, Shifting, WaitingForPanel, Holding, Done };

    struct CarState {
        glm::vec2 position{0.0f};    // the car's centre on the ground
        glm::vec2 forward{0.0f, 1.0f};
        float forwardSpeed = 0.0f;   // m/s along the car's nose; negative rolling backwards
        bool reverseGear = false;    // the direction the player chose (R)
    };

    [[nodiscard]] std::optional<CarState> readCar() const;
    void watchLevel();
    void drive(const CarState& car);
    void beginLeg(const CarState& car);
    [[nodiscard]] float distanceAlong(glm::vec2 point) const;
    [[nodiscard]] glm::vec2 pointAt(float distanceAlong) const;   // straight on past the end
    [[nodiscard]] float cornerSpeed(float distanceAlong) const;
    [[nodiscard]] float legSteer(const CarState& car) const;
    [[nodiscard]] bool wheelsSettled(float wantedSteer) const;
    [[nodiscard]] float forwardSteer(const CarState& car) const;
    [[nodiscard]] float reverseSteer(const CarState& car) const;
    [[nodiscard]] float maxSteerDeg() const;
    [[nodiscard]] glm::vec2 pathDirection(float distanceAlong) const;
    [[nodiscard]] float pathCurvature(float distanceAlong) const;
    [[nodiscard]] float targetSpeed(float remaining, const SolutionLeg& leg, bool lastLeg) const;
    [[nodiscard]] std::vector<std::vector<planner::Box>> foreseeTraffic() const;   // [mover][time step]
    [[nodiscard]] float trafficSpeed(float distanceAlong, float speed, float wanted, bool stopsAtEnd) const;
    void holdSpeed(const CarState& car, float wanted);
    void learnThrottle(float speed);
    void finish(DriveOutcome outcome, std::string note = {});
    // Plans from the car as it stands; false (the old legs go on) when no plan was made.
    bool replanFromCar();
    [[nodiscard]] bool strayed(const CarState& car, float distanceAlong) const;
    // True when the car, standing where it is, stays clear of every moving car foreseen.
    [[nodiscard]] bool mayStand(const CarState& car) const;

    Runtime& runtime_;
    std::vector<SolutionLeg> legs_;
    // The car's own measures, once it is there (its axles either side of its centre); the
    // default car's until then.
    float wheelBase_ = 2.7f;
    float carHalfLength_ = 2.1f;
    float carHalfWidth_ = 0.9f;
    bool movingCars_ = false;   // the level has moving obstacle cars
    DriverSettings settings_;
    LevelWatch watch_;
    Phase phase_ = Phase::WaitingForCar;
    DriveOutcome outcome_ = DriveOutcome::Driving;
    std::string note_;

    std::size_t leg_ = 0;
    std::vector<glm::vec2> path_;   // the current leg from where it began
    std::vector<float> along_;      // distance along path_ at each of its points
    float axleOffset_ = 0.0f;       // metres from the car's centre to the point on path_, along its nose
    double shiftStarted_ = 0.0;
    double settleStarted_ = -1.0;   // when the gear was right and the wheels began to turn, or -1
    bool replanAtStop_ = false;     // stopping because the car strayed: plan again once it stands
    int replans_ = 0;
    float throttleAccel_ = 3.5f;   // m/s² the full throttle gains, learned as the car drives
    float lastSpeed_ = 0.0f;
    bool pushedLastFrame_ = false;
    bool parkPressed_ = false;
    int crashes_ = 0;
    int allowanceAtStart_ = -1;
    std::unique_ptr<DriverHands> hands_;   // chosen by the level's input kind once the car is there
};

}  // namespace bayline::levelplay
