#include "levelplay/waypoint_driver.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>

#include "levelplay/getter.hpp"
#include "levelplay/level_manager.hpp"
#include "levelplay/on_colision.hpp"
#include "levelplay/plan_in_play.hpp"
#include "levelplay/planned_route.hpp"
#include "levelplay/towed_trailer.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "planner/obstacles.hpp"
#include "platform/input/input.hpp"
#include "vehicle/car_dimensions.hpp"
#include "vehicle/input_system.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace bayline::levelplay {
namespace {

constexpr float kDegPerRad = 57.29577951308232f;
constexpr float kOverspeedBrake = 0.8f;    // m/s above the wanted speed before braking (a held brake bites hard)
constexpr float kBrakeMargin = 0.4f;       // m/s above the top of the throttle's swing before braking
constexpr float kSwingBelow = 0.75f;     // share of a shortest push's swing the speed may fall below the wanted one
constexpr float kLeastThrottleAccel = 0.5f;   // m/s² bounds of one frame's sample of the throttle's pull
constexpr float kMostThrottleAccel = 10.0f;
constexpr float kThrottleLearnRate = 0.1f;    // share of each sample taken into the estimate
constexpr float kRollingBackwards = 0.3f;  // m/s the wrong way that calls for the brake
constexpr float kOvershoot = 1.5f;         // metres past the last waypoint before giving up
constexpr double kShiftSeconds = 3.0;       // allowed for the direction to change
constexpr float kMoverHalfLength = 2.1f;   // a moving obstacle car's body
constexpr float kMoverHalfWidth = 0.9f;
constexpr float kTrafficHorizon = 8.0f;    // seconds ahead the car and the moving cars are foreseen
constexpr float kTrafficStep = 0.1f;
constexpr float kGoSpeed = 1.2f;           // m/s at least that the car, going on, is foreseen at
constexpr float kStandingClearance = 0.3f; // metres a waiting car must keep from a moving car's way
constexpr float kWaitClearance = 0.6f;     // and the place it goes to wait in
constexpr float kWaitShort = 0.5f;         // metres short of the meeting place where the car may wait
constexpr float kWaitStep = 0.25f;         // metres between the places looked at to wait in
constexpr float kStandingAtEnd = 3.0f;     // seconds a car stands at a leg's end, stopping, shifting, turning the wheels
constexpr float kForeseenGain = 2.0f;      // m/s² at most the car is foreseen gaining speed
constexpr float kBendStep = 1.5f;           // metres between the path samples that measure a bend
constexpr float kBendLookAhead = 8.0f;      // metres of path ahead whose bends slow the car
constexpr float kBendBraking = 0.5f;        // share of the planned braking that slows the car for a bend ahead,
                                            // the held keys' speed band swinging above the wanted speed
constexpr float kSteerLead = 0.3f;          // metres ahead of the front axle whose bend it steers for
constexpr float kSteerLeadTime = 0.15f;     // and as many more as the car covers in this time
constexpr float kSteerSettled = 0.12f;      // share of full lock within which the wheels are where wanted
constexpr double kSteerSettleSeconds = 1.2; // the most a standing car waits for its wheels to turn

glm::vec2 ground(const glm::vec3& v) { return {v.x, v.z}; }

}  // namespace

const char* outcomeName(DriveOutcome outcome) {
    switch (outcome) {
        case DriveOutcome::Driving: return "driving";
        case DriveOutcome::Parked: return "parked";
        case DriveOutcome::Failed: return "failed";
        case DriveOutcome::Stuck: return "stuck";
    }
    return "?";
}

WaypointDriver::WaypointDriver(Runtime& runtime, std::vector<SolutionLeg> legs, DriverSettings settings, LevelWatch watch)
    : runtime_(runtime), legs_(std::move(legs)), settings_(settings), watch_(std::move(watch)) {}

WaypointDriver::~WaypointDriver() = default;

std::optional<WaypointDriver::CarState> WaypointDriver::readCar() const {
    auto* controller = vehicle::VehicleController2017::instance.get();
    auto* input = vehicle::InputSystem::instance.get();
    if (!controller || !input || !controller->gameObject().activeInHierarchy()) return std::nullopt;
    const Transform& t = controller->gameObject().transform();
    CarState car;
    car.position = ground(t.position());
    const glm::vec2 f = ground(t.forward());
    car.forward = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec2(0.0f, 1.0f);
    car.forwardSpeed = controller->localVel.z;
    car.reverseGear = input->reversing;
    return car;
}

void WaypointDriver::step() {
    if (phase_ == Phase::Done) return;
    watchLevel();
    if (phase_ == Phase::Done) return;
    auto car = readCar();
    if (!car) return;   // the level has not started yet
    if (phase_ == Phase::WaitingForCar) {
        const bool keyboard = vehicle::InputSystem::instance->controllType == vehicle::InputType::Keyboard;
        hands_ = keyboard ? keyboardHands(runtime_) : touchHands(runtime_);
        const auto dimensions = vehicle::dimensionsOf(vehicle::VehicleController2017::instance->gameObject());
        if (dimensions) {
            wheelBase_ = dimensions->wheelBase;
            carHalfLength_ = dimensions->length * 0.5f;
            carHalfWidth_ = dimensions->width * 0.5f;
        }
        if (settings_.wheelBase > 0.0f) wheelBase_ = settings_.wheelBase;
        movingCars_ = !runtime_.findObjectsOfType<stoponcolision>().empty();
        if (auto reason = hands_->cannotDrive()) {
            finish(DriveOutcome::Stuck, *reason);
            return;
        }
        if (legs_.empty()) {
            finish(DriveOutcome::Stuck, "the solution has no legs");
            return;
        }
        beginLeg(*car);
    }
    drive(*car);
    if (hands_) hands_->apply();
}

// The level's own signals: the park button, the result panels, the crash allowance.
void WaypointDriver::watchLevel() {
    if (watch_) {
        const auto signals = watch_(runtime_);
        if (!signals) return;
        crashes_ = signals->hits;
        if (signals->passed) finish(DriveOutcome::Parked);
        else if (signals->failed) finish(DriveOutcome::Failed, "the level failed");
        return;
    }
    auto* manager = runtime_.findObjectOfType<LevelManager>();
    if (!manager) return;
    if (Getter* getter = Getter::instance.get()) {
        if (allowanceAtStart_ < 0) allowanceAtStart_ = getter->crashcount;
        crashes_ = allowanceAtStart_ - getter->crashcount;
    }
    auto shows = [](const Ref<GameObject>& o) { return o.get() && o->activeInHierarchy(); };
    if (shows(manager->levelComPanel)) {
        finish(DriveOutcome::Parked);
        return;
    }
    if (shows(manager->levelFailPanel)) {
        finish(DriveOutcome::Failed, "the level failed");
        return;
    }
    if (shows(manager->parkingBtn) && !parkPressed_ && hands_) {
        hands_->throttle(false);
        hands_->brake(false);
        hands_->steer(0.0f);
        hands_->pressButton(*manager->parkingBtn.get());
        parkPressed_ = true;
        phase_ = Phase::WaitingForPanel;
    }
}

// With the car's headings along the leg, the path is that of the axle whose line the
// steering sets (the front axle forward, the rear axle in reverse); without, the car's
// centre stands in for it. The leg starts from a standstill with the wheels already
// turned the way it begins, as a driver turns the wheel before moving off.
void WaypointDriver::beginLeg(const CarState& car) {
    const SolutionLeg& leg = legs_[leg_];
    axleOffset_ = leg.hasHeadings() ? wheelBase_ * (leg.reverse() ? -0.5f : 0.5f) : 0.0f;
    path_.assign(1, car.position + car.forward * axleOffset_);
    for (std::size_t i = 0; i < leg.to.size(); ++i)
        path_.push_back(leg.to[i] + (leg.hasHeadings() ? headingDirection(leg.headingsDeg[i]) * axleOffset_ : glm::vec2(0.0f)));
    along_.assign(1, 0.0f);
    for (std::size_t i = 1; i < path_.size(); ++i) along_.push_back(along_.back() + glm::length(path_[i] - path_[i - 1]));
    shiftStarted_ = runtime_.time().unscaledTime;
    settleStarted_ = -1.0;
    phase_ = car.reverseGear != leg.reverse() || leg.hasHeadings() ? Phase::Shifting : Phase::Driving;
}

float WaypointDriver::legSteer(const CarState& car) const {
    return legs_[leg_].reverse() ? reverseSteer(car) : forwardSteer(car);
}

bool WaypointDriver::wheelsSettled(float wanted) const {
    const auto* controller = vehicle::VehicleController2017::instance.get();
    return !controller || std::abs(controller->steerInput - wanted) <= kSteerSettled;
}

void WaypointDriver::drive(const CarState& car) {
    if (phase_ == Phase::WaitingForPanel) return;
    if (phase_ == Phase::Holding) {
        // Still in the bay with the brake held, until the level judges the car.
        hands_->steer(0.0f);
        hands_->throttle(false);
        hands_->brake(true);
        return;
    }
    const SolutionLeg& leg = legs_[leg_];
    const bool lastLeg = leg_ + 1 == legs_.size();

    if (phase_ == Phase::Shifting) {
        const float steer = leg.hasHeadings() ? legSteer(car) : 0.0f;
        hands_->steer(steer);
        hands_->throttle(false);
        if (std::abs(car.forwardSpeed) > settings_.standstill) {
            hands_->brake(true);
            return;
        }
        hands_->brake(false);
        if (car.reverseGear == leg.reverse()) {
            hands_->directionControl(false);
            const double now = runtime_.time().unscaledTime;
            if (settleStarted_ < 0.0) settleStarted_ = now;
            if (!leg.hasHeadings() || wheelsSettled(steer) || now - settleStarted_ > kSteerSettleSeconds)
                phase_ = Phase::Driving;
            return;
        }
        // The keyboard's R flips the direction as it goes down, the Reverse button as it is
        // let go: press, let go, look again.
        hands_->directionControl(!hands_->directionControlHeld());
        if (runtime_.time().unscaledTime - shiftStarted_ > kShiftSeconds)
            finish(DriveOutcome::Stuck, "the direction control did not change the direction");
        return;
    }

    const float s = distanceAlong(car.position + car.forward * axleOffset_);
    const float total = along_.back();
    const float remaining = total - s;

    if (phase_ == Phase::Stopping) {
        hands_->steer(0.0f);
        hands_->throttle(false);
        hands_->brake(true);
        if (std::abs(car.forwardSpeed) <= settings_.standstill) {
            hands_->brake(false);
            const bool strayed = std::exchange(replanAtStop_, false);
            if (leg.hasHeadings() && settings_.replan && replanFromCar()) {
                beginLeg(car);
            } else if (!strayed) {
                ++leg_;
                beginLeg(car);
            } else {
                phase_ = Phase::Driving;   // no new plan: on along the old path
            }
        }
        return;
    }

    // A car that strayed stops to plan again, but not in a moving car's way: it goes on
    // until it may stand.
    if (leg.hasHeadings() && settings_.replan && replans_ < settings_.replanLimit && remaining > settings_.stopTolerance &&
        strayed(car, s) && mayStand(car)) {
        phase_ = Phase::Stopping;
        replanAtStop_ = true;
        hands_->throttle(false);
        hands_->brake(true);
        return;
    }

    const bool stopsHere = !lastLeg || settings_.holdAtEnd;
    if (stopsHere && remaining <= settings_.stopTolerance) {
        phase_ = lastLeg ? Phase::Holding : Phase::Stopping;
        hands_->throttle(false);
        hands_->brake(true);
        return;
    }
    if (lastLeg && remaining < -kOvershoot) {
        finish(DriveOutcome::Stuck, fmt::format("the car went past the last waypoint and the bay never took it "
                                                "(it stands at [{:.2f}, {:.2f}] heading {:.1f})",
                                                car.position.x, car.position.y, headingOf(car.forward)));
        return;
    }

    hands_->steer(legSteer(car));
    float wanted = std::min(targetSpeed(remaining, leg, lastLeg), cornerSpeed(s));
    const float traffic = trafficSpeed(s, car.forwardSpeed, wanted, stopsHere);
    if (traffic < wanted && std::abs(car.forwardSpeed) > traffic) {
        // Short of a moving car's way: the brake, not coasting, keeps the car out of it.
        hands_->throttle(false);
        hands_->brake(true);
        return;
    }
    holdSpeed(car, std::min(wanted, traffic));
}

// The nearest point of any segment, the last one extended past its end so that
// overshooting reads as a distance beyond the path's length.
float WaypointDriver::distanceAlong(glm::vec2 point) const {
    float best = 1e30f;
    float s = 0.0f;
    for (std::size_t i = 0; i + 1 < path_.size(); ++i) {
        const glm::vec2 a = path_[i];
        const glm::vec2 ab = path_[i + 1] - a;
        const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
        float t = std::max(glm::dot(point - a, ab) / len2, 0.0f);
        if (i + 2 < path_.size()) t = std::min(t, 1.0f);
        const float d = glm::length(a + ab * t - point);
        if (d < best) {
            best = d;
            s = along_[i] + t * std::sqrt(len2);
        }
    }
    return s;
}

glm::vec2 WaypointDriver::pointAt(float s) const {
    const float total = along_.back();
    if (s >= total) {
        const glm::vec2 lastDir = glm::normalize(path_.back() - path_[path_.size() - 2]);
        return path_.back() + lastDir * (s - total);
    }
    for (std::size_t i = 0; i + 1 < path_.size(); ++i)
        if (s <= along_[i + 1]) {
            const float t = (s - along_[i]) / std::max(along_[i + 1] - along_[i], 1e-6f);
            return path_[i] + (path_[i + 1] - path_[i]) * t;
        }
    return path_.back();
}

// Slower through the bends just ahead: the sideways acceleration stays gentle, so the
// tyres hold the line the steering asks for. Where moving cars run, a bend further on
// allows the speed that gentle braking sheds on the way to it, as the car must clear their
// lanes in the gaps between their passes; elsewhere the car is at a bend's speed from
// kBendLookAhead off, which held keys keep to best in a tight manoeuvre.
float WaypointDriver::cornerSpeed(float s) const {
    const float sideways = legs_[leg_].hasHeadings() ? settings_.plannedSideways : settings_.sideways;
    const float braking = movingCars_ ? kBendBraking * settings_.braking : 0.0f;
    float slowest = 1e9f;
    for (float at = std::max(s - kBendStep, 0.0f); at < s + kBendLookAhead; at += kBendStep * 0.5f) {
        const float bend = std::abs(pathCurvature(at));
        if (bend <= 1e-4f) continue;
        const float before = std::max(at - kBendStep * 0.5f - s, 0.0f);   // metres to where the bend begins
        slowest = std::min(slowest, std::sqrt(sideways / bend + 2.0f * braking * before));
    }
    return slowest;
}

// Forward: the front axle follows the path. The steer is the path's own bend just ahead,
// plus the heading error, plus a pull back onto the path that softens with speed.
float WaypointDriver::forwardSteer(const CarState& car) const {
    const glm::vec2 front = car.position + car.forward * (wheelBase_ * 0.5f);
    const float s = distanceAlong(front);
    const glm::vec2 onPath = pointAt(s);
    const glm::vec2 tangent = pathDirection(s);
    const glm::vec2 right(tangent.y, -tangent.x);
    const float offRight = glm::dot(front - onPath, right);   // metres right of the path
    float headingError = headingOf(tangent) - headingOf(car.forward);
    headingError = std::remainder(headingError, 360.0f);
    const float v = std::abs(car.forwardSpeed);
    const float lead = kSteerLead + kSteerLeadTime * v;   // as far as the steering takes to ease on
    const float pull = std::atan(settings_.pathPull * offRight / (v + 1.0f)) * kDegPerRad;
    if (axleOffset_ > 0.0f) {
        // The front axle's own path: its direction a little ahead is where the front
        // wheels point (the car's heading plus the steer).
        const float wheelsError = std::remainder(headingOf(pathDirection(s + lead)) - headingOf(car.forward), 360.0f);
        return std::clamp((wheelsError - pull) / maxSteerDeg(), -1.0f, 1.0f);
    }
    // The bend a little ahead of the front axle.
    const float bend = pathCurvature(s + lead);   // 1/m, positive bending right
    const float angleDeg = headingError + std::atan(wheelBase_ * bend) * kDegPerRad - pull;
    return std::clamp(angleDeg / maxSteerDeg(), -1.0f, 1.0f);
}

// Reverse: pure pursuit from the rear axle, which leads. The target is a look-ahead down
// the path from the rear axle's own place on it; the circle tangent to the car's heading
// through the target has curvature 2x / d².
float WaypointDriver::reverseSteer(const CarState& car) const {
    if (const auto* controller = vehicle::VehicleController2017::instance.get())
        if (auto trailer = towedTrailer(controller->gameObject()))
            return trailerReverseSteer(car.forward, *trailer, [this](glm::vec2 p) { return distanceAlong(p); },
                                       [this](float s) { return pointAt(s); }, maxSteerDeg());
    const glm::vec2 rear = car.position - car.forward * (wheelBase_ * 0.5f);
    const float v = std::abs(car.forwardSpeed);
    const glm::vec2 target = pointAt(distanceAlong(rear) + std::clamp(1.5f + 0.5f * v, 2.2f, settings_.reverseLookAhead));
    const glm::vec2 right(car.forward.y, -car.forward.x);
    const glm::vec2 d = target - rear;
    const float x = glm::dot(d, right);
    const float z = glm::dot(d, car.forward);
    const float d2 = std::max(x * x + z * z, 1e-4f);
    const float angleDeg = std::atan(2.0f * wheelBase_ * x / d2) * kDegPerRad;
    return std::clamp(angleDeg / maxSteerDeg(), -1.0f, 1.0f);
}

float WaypointDriver::maxSteerDeg() const {
    const auto* controller = vehicle::VehicleController2017::instance.get();
    return controller && controller->maxSteer > 0.0f ? controller->maxSteer : 43.0f;
}

// Over a metre of path about `s`, never before the path's start: there a chord from a point
// before it would read the first stretch backwards, a bend of 180 degrees.
glm::vec2 WaypointDriver::pathDirection(float s) const {
    const float from = std::max(s - 0.5f, 0.0f);
    const glm::vec2 d = pointAt(std::max(s + 0.5f, from + 1.0f)) - pointAt(from);
    return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec2(0.0f, 1.0f);
}

// Signed: positive where the path bends right (its heading rises).
float WaypointDriver::pathCurvature(float s) const {
    const glm::vec2 u = pathDirection(s - kBendStep * 0.5f);
    const glm::vec2 w = pathDirection(s + kBendStep * 0.5f);
    return std::remainder(headingOf(w) - headingOf(u), 360.0f) / kDegPerRad / kBendStep;
}

float WaypointDriver::targetSpeed(float remaining, const SolutionLeg& leg, bool lastLeg) const {
    const float cruise = leg.speed.value_or(leg.reverse() ? settings_.reverseSpeed : settings_.cruiseSpeed);
    const float endSpeed = lastLeg && !settings_.holdAtEnd ? settings_.parkingSpeed : 0.3f;
    const float planned = std::sqrt(endSpeed * endSpeed + 2.0f * settings_.braking * std::max(remaining, 0.0f));
    return std::min(cruise, planned);
}

// Each moving obstacle car's body over the next kTrafficHorizon seconds, every
// kTrafficStep, from its animation clip as it plays on (turning round at the ends of its
// lane, frozen while a hit holds it); one without a playing clip stands where it is.
std::vector<std::vector<planner::Box>> WaypointDriver::foreseeTraffic() const {
    std::vector<std::vector<planner::Box>> bodies;
    const int steps = static_cast<int>(std::lround(kTrafficHorizon / kTrafficStep));
    for (auto* mover : runtime_.findObjectsOfType<stoponcolision>()) {
        const GameObject& body = mover->gameObject();
        const Animator* animator = nullptr;
        const GameObject* animated = nullptr;
        for (const GameObject* o = &body; o && !animator; o = o->parent())
            if ((animator = o->getComponent<Animator>())) animated = o;
        const glm::mat4 now = body.transform().localToWorld();
        glm::mat4 parent(1.0f), fromAnimated(1.0f), scale(1.0f);
        if (animated) {
            if (const GameObject* p = animated->parent()) parent = p->transform().localToWorld();
            fromAnimated = glm::inverse(animated->transform().localToWorld()) * now;
            scale = glm::scale(glm::mat4(1.0f), animated->transform().localScale);
        }
        std::vector<planner::Box> foreseen;
        for (int i = 0; i <= steps; ++i) {
            glm::mat4 at = now;
            if (animator)
                if (auto pose = animator->poseAhead(static_cast<float>(i) * kTrafficStep))
                    at = parent * glm::translate(glm::mat4(1.0f), pose->localPosition) * glm::mat4_cast(pose->localRotation) *
                         scale * fromAnimated;
            glm::vec2 axis = ground(glm::vec3(at * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f)));
            axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : glm::vec2(0.0f, 1.0f);
            foreseen.push_back({ground(glm::vec3(at[3])), axis, kMoverHalfLength, kMoverHalfWidth});
        }
        bodies.push_back(std::move(foreseen));
    }
    return bodies;
}

// The car's body going on along the path at the speed it will drive there (gaining speed
// as the throttle allows, slower through bends), then standing at the end of a leg that
// stops there (as it stands to change direction or plan again), is checked a few seconds
// ahead against each moving car's foreseen body. Where they would meet, the car stops at
// the nearest place short of it where, standing, no moving car will come, and waits there
// for its way to clear; with no such place (it already stands in a moving car's way) it
// goes on, as a driver never waits in a moving car's way. Returns the speed that allows.
float WaypointDriver::trafficSpeed(float s, float speed, float wanted, bool stopsAtEnd) const {
    const auto movers = foreseeTraffic();
    if (movers.empty()) return wanted;
    // The car's body with its axle (the path's point) at `along`.
    auto carAt = [this](float along) {
        const glm::vec2 dir = pathDirection(along);
        const glm::vec2 travel = legs_[leg_].reverse() ? -dir : dir;
        return planner::Box{pointAt(along) - dir * std::abs(axleOffset_), travel, carHalfLength_, carHalfWidth_};
    };
    auto meets = [&](const planner::Box& car, std::size_t step, float clearance) {
        return std::any_of(movers.begin(), movers.end(),
                           [&](const auto& m) { return planner::boxesMeet(car, m[step], clearance); });
    };
    const SolutionLeg& leg = legs_[leg_];
    const bool lastLeg = leg_ + 1 == legs_.size();
    const float sideways = leg.hasHeadings() ? settings_.plannedSideways : settings_.sideways;
    const float gain = std::min(throttleAccel_, kForeseenGain);
    const float end = along_.back();
    const std::size_t steps = movers.front().size();
    float along = s, v = std::abs(speed), standing = 0.0f, meetAt = -1.0f;
    for (std::size_t i = 0; i < steps; ++i) {
        if (i > 0) {
            if (stopsAtEnd && along >= end) {
                standing += kTrafficStep;
                if (standing > kStandingAtEnd) break;
            } else {
                const float bend = std::abs(pathCurvature(along));
                float profile = std::min(targetSpeed(end - along, leg, lastLeg), bend > 1e-4f ? std::sqrt(sideways / bend) : 1e9f);
                v = std::min(v + gain * kTrafficStep, std::max(profile, kGoSpeed));
                along += v * kTrafficStep;
                if (stopsAtEnd) along = std::min(along, std::max(end, s));
                else if (along > end + kOvershoot) break;   // the leg ends before
            }
        }
        if (meets(carAt(along), i, standing > 0.0f ? kStandingClearance : settings_.moverClearance)) {
            meetAt = along;
            break;
        }
    }
    if (meetAt < 0.0f) return wanted;
    auto safeStanding = [&](float at, float clearance) {
        const planner::Box body = carAt(at);
        for (std::size_t i = 0; i < steps; ++i)
            if (meets(body, i, clearance)) return false;
        return true;
    };
    // A place to wait keeps a margin, as the car never stops exactly where it aims to;
    // one it stands in already needs less.
    for (float at = meetAt - kWaitShort; at > s + kWaitShort; at -= kWaitStep)
        if (safeStanding(at, kWaitClearance))
            return std::min(wanted, std::sqrt(2.0f * settings_.braking * (at - s)) * 0.8f);
    return safeStanding(s, kStandingClearance) ? 0.0f : wanted;   // in its way already: go on
}

bool WaypointDriver::mayStand(const CarState& car) const {
    const planner::Box body{car.position, car.forward, carHalfLength_, carHalfWidth_};
    const auto movers = foreseeTraffic();
    return std::none_of(movers.begin(), movers.end(), [&](const auto& foreseen) {
        return std::any_of(foreseen.begin(), foreseen.end(),
                           [&](const planner::Box& mover) { return planner::boxesMeet(body, mover, kStandingClearance); });
    });
}

// Held keys give no part throttle: the speed is kept in a band by pushes of the throttle
// and coasting in between. A push lasts at least the shortest the hands allow, and the
// car keeps gaining speed for as long as the throttle still pushes after it is let go, so
// the throttle goes down once the speed has fallen half a shortest push below the wanted
// speed and is let go as soon as what it still adds reaches the wanted speed: the speed
// swings about the wanted speed rather than above it. The brake is for a real excess (the
// wanted speed falls towards a stop faster than coasting slows the car).
void WaypointDriver::holdSpeed(const CarState& car, float wanted) {
    const bool reverse = legs_[leg_].reverse();
    const float v = reverse ? -car.forwardSpeed : car.forwardSpeed;
    learnThrottle(v);
    if (wanted <= 0.01f || v < -kRollingBackwards) {
        hands_->throttle(false);
        hands_->brake(true);
        return;
    }
    const float swing = throttleAccel_ * hands_->shortestPushSeconds();   // m/s a shortest push adds
    const bool brake = v > wanted + std::max(kOverspeedBrake, 0.5f * swing + kBrakeMargin);
    hands_->brake(brake);
    if (brake) {
        hands_->throttle(false);
        return;
    }
    if (hands_->throttleHeld())
        hands_->throttle(v + throttleAccel_ * hands_->throttleCarrySeconds() < wanted);
    else
        hands_->throttle(v < wanted - std::min(kSwingBelow * swing, 0.5f * wanted));
}

// How fast the throttle, fully pushed, gains speed on this car: learned from the frames
// it pushes with the brake off, as a driver learns the car's pull.
void WaypointDriver::learnThrottle(float v) {
    const auto* controller = vehicle::VehicleController2017::instance.get();
    const float dt = runtime_.time().deltaTime;
    const bool pushing = controller && std::abs(controller->throttleInput) > 0.99f && !controller->handBrake;
    if (pushing && pushedLastFrame_ && dt > 1e-4f) {
        const float sample = std::clamp((v - lastSpeed_) / dt, kLeastThrottleAccel, kMostThrottleAccel);
        throttleAccel_ += (sample - throttleAccel_) * kThrottleLearnRate;
    }
    pushedLastFrame_ = pushing;
    lastSpeed_ = v;
}

namespace {

float stretchLength(const planner::Stretch& stretch) {
    float length = 0.0f;
    for (std::size_t i = 1; i < stretch.poses.size(); ++i) length += glm::length(stretch.poses[i].at - stretch.poses[i - 1].at);
    return length;
}

}  // namespace

bool WaypointDriver::replanFromCar() {
    if (replans_ >= settings_.replanLimit) return false;
    ++replans_;   // counted whether or not it finds a way, so that a car that strays cannot ask forever
    auto planned = planFromCar(runtime_);
    if (!planned || !planned->plan.found) return false;
    // A first stretch the car already stands at the end of would stop it at once, to plan
    // the same again.
    auto& stretches = planned->plan.stretches;
    while (stretches.size() > 1 && stretchLength(stretches.front()) <= settings_.stopTolerance) stretches.erase(stretches.begin());
    auto legs = legsOf(planned->plan, !settings_.holdAtEnd);
    if (legs.empty()) return false;
    legs_ = std::move(legs);
    leg_ = 0;
    return true;
}

// Off the path, or backing across it, by more than the steering can mend before the
// obstacles the plan passes close by. (Forward, the front axle's path runs the way the
// wheels point, not the car.) A trailer's pull keeps a towing car a little off any line.
bool WaypointDriver::strayed(const CarState& car, float s) const {
    const float at = std::min(s, along_.back());
    const auto* controller = vehicle::VehicleController2017::instance.get();
    const bool towing = controller && towedTrailer(controller->gameObject());
    const float limit = towing ? settings_.towingOffPathLimit : settings_.offPathLimit;
    if (glm::length(car.position + car.forward * axleOffset_ - pointAt(at)) > limit) return true;
    if (axleOffset_ >= 0.0f) return false;
    return std::abs(std::remainder(headingOf(pathDirection(at)) - headingOf(-car.forward), 360.0f)) > settings_.offHeadingLimit;
}

void WaypointDriver::releaseKeys() {
    if (hands_) hands_->releaseAll();
}

void WaypointDriver::finish(DriveOutcome outcome, std::string note) {
    releaseKeys();
    outcome_ = outcome;
    note_ = std::move(note);
    phase_ = Phase::Done;
}

}  // namespace bayline::levelplay
