/*
 * Implements two orbit cameras and the ray tests that go with one of them. MyCamera drives a
 * CamRotation, which turns, zooms and places the camera, and a Rays, whose pick gives that orbit a
 * new target and whose castray looks for obstacles. A periodic check records what the forward ray
 * hits, and the fade in each late update eases those obstacles towards clear or back to opaque.
 * CameraRotate is a separate orbit with its own angles. In both orbits the rotation and distance
 * must be updated before the position, which is computed from them.
 */
#include "cameras/my_camera.hpp"

#include <algorithm>
#include <cmath>

#include "cameras/camera_math.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/material.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::cameras {

namespace {

constexpr float kRun = 0.02f;           // the per-run step the orbit rules count in
constexpr float kPickDistance = 100.0f;
constexpr int kMiddleButton = 2;
constexpr std::string_view kObstacleTag = "obstacle";
constexpr std::string_view kTransparency = "_Transparency";

// Gives 0 to 180 degrees without a direction, so turns of 30 either way both yield 30. The clamp
// is needed because rounding can push the dot product just past 1, where acos returns NaN.
float unsignedAngle(const glm::vec3& a, const glm::vec3& b) {
    const float d = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(d, -1.0f, 1.0f)));
}

glm::vec3 forwardOf(const glm::quat& q) { return q * glm::vec3(0.0f, 0.0f, 1.0f); }

// The zoom gesture both orbits share: middle button with Left Alt and Left Control held.
bool zoomGestureHeld(const input::Input& in) {
    return in.getMouseButton(kMiddleButton) && in.getKey(input::Key::LeftAlt) && in.getKey(input::Key::LeftControl);
}

// The idle ramp both orbits share: grows by (itself + 0.02) x 0.005 per run, within 0..1.
float rampIdle(float idleSmooth) { return std::clamp(idleSmooth + (idleSmooth + kRun) * 0.005f, 0.0f, 1.0f); }

// Placing the new object straight ahead at the orbit distance means that the orbit position, with
// no offset, is where the camera already stands.
GameObject& makeCamTarget(Component& owner, float distance) {
    const Transform& trans = owner.transform();
    GameObject& target = owner.runtime().createObject("Cam Target");
    target.transform().setPosition(trans.position() + trans.forward() * distance);
    return target;
}

}  // namespace

// Takes off or adds one turn at most before clamping: 370 becomes 10, but 725 becomes 365 and ends
// at max. min must not exceed max, as std::clamp requires.
float CamRotation::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

// Uses rotation and currentDistance as they stand, so both must be up to date. The offset is
// subtracted along world axes: a targetOffset.y of 1 puts the camera 1 lower. Without a target the
// orbit centres on the world origin.
glm::vec3 CamRotation::orbitPosition() const {
    const GameObject* target = targetObject.get();
    const glm::vec3 centre = target ? target->transform().position() : glm::vec3(0.0f);
    return centre - (forwardOf(rotation) * currentDistance + targetOffset);
}

// Target first, then distance and rotation, then position, because each later step reads the
// earlier ones. The camera itself is not moved here; that happens in the next Move.
void CamRotation::setUp(Component& owner) {
    Transform& trans = owner.transform();
    if (!targetObject.get()) {
        GameObject* player = owner.runtime().findWithTag("Player");
        targetObject.reset(player ? player : &makeCamTarget(owner, averageDistance));
    }
    currentDistance = desiredDistance = averageDistance;
    rotation = currentRotation = desiredRotation = trans.rotation();
    // RoationMinMax holds the current yaw in x and pitch in y, not a pair of limits. Without
    // useCurrentLoc the configured values are the angles the camera turns to.
    if (useCurrentLoc) {
        RoationMinMax.x = unsignedAngle({1.0f, 0.0f, 0.0f}, trans.right());
        RoationMinMax.y = unsignedAngle({0.0f, 1.0f, 0.0f}, trans.up());
    }
    position = orbitPosition();
}

// Setting Arrange while disabled makes the orbit glide back from wherever the camera was left once
// Enable returns, instead of jumping.
void CamRotation::Move(Component& owner) {
    if (Enable) rotatearound(owner);
    else Arrange = true;
}

// One run picks a single mode (glide, zoom gesture, drag or idle), then applies the scroll wheel,
// eases the distance and places the camera. A glide comes first, so dragging has no effect until
// it has finished.
void CamRotation::rotatearound(Component& owner) {
    Transform& trans = owner.transform();
    if (!targetObject.get()) {
        // The target went (the garage re-creates the car on show at every browse step):
        // orbit the car now on show, gliding there.
        if (GameObject* player = owner.runtime().findWithTag("Player")) {
            targetObject.reset(player);
            Arrange = true;
        }
    }
    const input::Input* in = owner.runtime().service<input::Input>();
    const float smoothDt = owner.runtime().time().smoothDeltaTime;
    float& yaw = RoationMinMax.x;
    float& pitch = RoationMinMax.y;
    // Starts from the transform's actual rotation, so a turn made elsewhere is blended in. It also
    // updates rotation, which orbitPosition reads later in the same run.
    auto turnTowards = [&](float t) {
        desiredRotation = quatFromEuler({pitch, yaw, 0.0f});
        currentRotation = trans.rotation();
        rotation = slerpClamped(currentRotation, desiredRotation, t);
        trans.setRotation(rotation);
    };

    const bool input = GetInput && in;
    if (Arrange) {
        turnTowards(smoothDt);
    } else if (input && zoomGestureHeld(*in)) {
        // The change is proportional to the distance: at 4 with zoomSpeed 40, an axis value of -1
        // adds 4 x 0.02 x 40 x 0.125 = 0.4.
        desiredDistance += std::abs(desiredDistance) * (in->getAxis("Mouse Y") * -kRun * static_cast<float>(zoomSpeed) * 0.125f);
    } else if (input && in->getMouseButton(0)) {
        yaw += in->getAxis("Mouse X") * sensivety.x * kRun;
        pitch -= in->getAxis("Mouse Y") * sensivety.y * kRun;
        pitch = ClampAngle(pitch, YLimit.x, YLimit.y);
        turnTowards(zoomDampening * kRun);
        // A drag restarts both the wait and the ramp, so idle turning begins slowly again.
        idleTimer = idleSmooth = 0.0f;
    } else {
        // Counts 0.02 per run whatever the frame time, so an idleWait of 5 takes about 250 runs.
        idleTimer += kRun;
        if (idleTimer > idleWait) {
            idleSmooth = rampIdle(idleSmooth);
            if (idleRotation) yaw += idleSmooth * idleSpeed * 0.001f;
        }
        pitch = ClampAngle(pitch, YLimit.x, YLimit.y);
        turnTowards(smoothDt);
    }

    if (input) desiredDistance += in->getAxis("Mouse ScrollWheel") * -kRun * static_cast<float>(zoomSpeed) * std::abs(desiredDistance);
    // DistanceMinMax.x must not exceed DistanceMinMax.y. Clamping the wanted distance keeps input
    // from piling up beyond the limits, so zooming back responds at once.
    desiredDistance = std::clamp(desiredDistance, DistanceMinMax.x, DistanceMinMax.y);
    // With zoomDampening 5 each run closes 5 x 0.02 = 0.1 of the remaining gap.
    currentDistance = lerpClamped(currentDistance, desiredDistance, zoomDampening * kRun);
    position = orbitPosition();
    placeCamera(trans);
}

void CamRotation::placeCamera(Transform& trans) {
    if (!Arrange) {
        trans.setPosition(position);
        return;
    }
    // The glide: smoothed frame time x 4 of the remaining way per run, done once the camera
    // is within Optimizer of the orbit position on every axis.
    const float smoothDt = 4.0f * (trans.gameObject().runtime().time().smoothDeltaTime);
    trans.setPosition(lerpClamped(trans.position(), position, smoothDt));
    const glm::vec3 off = glm::abs(trans.position() - position);
    // The comparison is strict, so Optimizer must be above 0 for the glide to end.
    if (off.x < Optimizer && off.y < Optimizer && off.z < Optimizer) Arrange = false;
}

// An empty Tag and a layer of 0 count as not set. With one of them set, that one decides alone;
// with both set, both must match. With neither set, the last clause accepts just untagged objects
// on layer 0.
bool Rays::matches(const GameObject& object) const {
    const bool tagMatches = object.tag == Tag;
    const bool layerMatches = object.layer == layer;
    return (layer == 0 && !Tag.empty() && tagMatches) || (Tag.empty() && layer != 0 && layerMatches) ||
           (tagMatches && layerMatches);
}

// A miss returns null and sets lastDistance to 0 but leaves hitted at the previous object. The
// direction is normalized here, so callers may pass any non-zero length.
GameObject* Rays::castray(Component& owner, const glm::vec3& origin, const glm::vec3& direction) {
    physics::PhysicsWorld* world = physics::PhysicsWorld::of(owner.runtime());
    const auto found = world ? world->raycast(origin, glm::normalize(direction)) : std::nullopt;
    GameObject* object = found ? found->gameObject() : nullptr;
    if (object) hitted.reset(object);
    lastDistance = found ? found->distance : 0.0f;
    return object;
}

// Retargets the orbit to the matching object under a touch or click. A touch takes precedence over
// the mouse position. Unlike castray, a completed pick that hits nothing clears hitted, while the
// early returns leave it alone.
void Rays::pick(Component& owner, CamRotation& orbit) {
    const input::Input* in = owner.runtime().service<input::Input>();
    if (!in) return;
    const bool touching = in->touchCount() > 0;
    if (!touching && !in->getButtonDown("Fire1")) return;
    const render::Camera* camera = render::Camera::main(owner.runtime());
    physics::PhysicsWorld* world = physics::PhysicsWorld::of(owner.runtime());
    if (!camera || !world) return;
    const glm::vec2 at = touching ? in->getTouch(0).position : in->mousePosition();
    // A tap on the screen's controls (the paint editor over the car) is theirs, not a pick.
    if (const auto* ui = owner.runtime().service<ui::UiSystem>(); ui && ui->raycast(at)) return;
    // The part itself (a wheel, the body) rather than the car it belongs to, so a tap on a
    // part looks at that part.
    const auto found = world->raycast(physics::Ray(camera->screenPointToRay(at)), kPickDistance);
    GameObject* object = found ? found->gameObject() : nullptr;
    // Picking the present target again is ignored, so a held finger does not restart the glide on
    // each run.
    if (object && matches(*object) && object != orbit.targetObject.get()) {
        orbit.targetObject.reset(object);
        orbit.Arrange = true;
    }
    hitted.reset(object);
}

// The sequence is started before setUp, but its first step is a one second wait, so the first
// check finds the orbit set up.
void MyCamera::start() {
    startSequence("check", checkEvery());
    Rotation.setUp(*this);
}

Sequence MyCamera::checkEvery() {
    co_await wait(1.0f);
    for (;;) {
        check();
        // A refresh rate of 0 or less would check without end in one frame.
        co_await wait(std::max(RaysCaster.refreshrate, 0.02f));
    }
}

// The orbit and the picker each have their own Frame and act in the matching callback. When both
// share one, the orbit moves first and a new target takes effect in the next run.
void MyCamera::run(everyFrameOptions moment) {
    if (Rotation.Frame == moment) Rotation.Move(*this);
    if (RaysCaster.Frame == moment) RaysCaster.pick(*this, Rotation);
}

// Fading runs here whichever callback drives the orbit, so its speed follows frame time.
void MyCamera::lateUpdate() {
    run(everyFrameOptions::LateUpdate);
    fade(runtime().time().deltaTime);
}

void MyCamera::fixedUpdate(float) { run(everyFrameOptions::FixedUpdate); }

void MyCamera::check() {
    const Transform& trans = transform();
    GameObject* found = RaysCaster.castray(*this, trans.position(), trans.forward());
    // Stored before the tag test: hitting something that is no obstacle also tells fade to bring
    // earlier obstacles back.
    hit.reset(found);
    if (!found || found->tag != kObstacleTag) return;
    // Only what stands between the camera and its target is in the way: a wall behind the
    // car the camera looks at stays as it is.
    if (const GameObject* target = Rotation.targetObject.get()) {
        const float toTarget = glm::distance(trans.position(), target->transform().position());
        const float toHit = RaysCaster.lastDistance;
        // With the target 6 away, a hit at 8 is behind it and is dropped, while a hit at 3 is
        // kept.
        if (toHit > toTarget) {
            hit.reset();
            return;
        }
    }
    obstacle.reset(found);
    // A second entry for the same object would ease its material twice per frame.
    if (std::find_if(faded_.begin(), faded_.end(), [found](const Ref<GameObject>& r) { return r.get() == found; }) == faded_.end())
        faded_.emplace_back(found);
}

void MyCamera::fade(float dt) {
    // Each obstacle found eases towards clear while the last check still hit it and back to
    // opaque otherwise; one that is opaque again (or gone) is forgotten.
    std::erase_if(faded_, [&](const Ref<GameObject>& ref) {
        GameObject* object = ref.get();
        auto* renderer = object ? object->getComponent<render::MeshRenderer>() : nullptr;
        // Returning true drops the entry, here because the object is gone or has nothing to draw.
        if (!renderer) return true;
        const bool inTheWay = object == hit.get();
        auto material = renderer->material();
        if (!material) return true;
        // A material without the value yet counts as opaque.
        const float now = material->floats().contains(kTransparency) ? material->getFloat(kTransparency) : 1.0f;
        // A 0.02 second frame moves 0.04 of the way, so the first step from 1 gives 0.96.
        const float next = lerpClamped(now, inTheWay ? 0.0f : 1.0f, 2.0f * dt);
        // Easing approaches 1 without a clear end, so past 0.999 the value is set to exactly 1 and
        // the entry is dropped.
        const bool opaqueAgain = !inTheWay && next > 0.999f;
        material->setFloat(kTransparency, opaqueAgain ? 1.0f : next);
        return opaqueAgain;
    });
}

// Before Init has run once there is nothing to restore. Later enabling runs it again, which
// returns the distance to averageDistance and takes the angles from the present pose.
void CameraRotate::onEnable() {
    if (started_) Init();
}

void CameraRotate::Init() {
    started_ = true;
    Transform& trans = transform();
    // After this line the target exists, which the position below relies on.
    if (!targetObject.get()) targetObject.reset(&makeCamTarget(*this, averageDistance));
    currentDistance = desiredDistance = averageDistance;
    rotation = currentRotation = desiredRotation = trans.rotation();
    xDeg = unsignedAngle({1.0f, 0.0f, 0.0f}, trans.right());
    yDeg = unsignedAngle({0.0f, 1.0f, 0.0f}, trans.up());
    position = targetObject->transform().position() - (forwardOf(rotation) * currentDistance + targetOffset);
}

// Same scheme as the other orbit, but without a glide: the camera is set on its orbit position in
// every run. Without input or a target it stays where it is.
void CameraRotate::lateUpdate() {
    Transform& trans = transform();
    const input::Input* in = runtime().service<input::Input>();
    GameObject* target = targetObject.get();
    if (!in || !target) return;
    auto turnTowards = [&](float t) {
        desiredRotation = quatFromEuler({yDeg, xDeg, 0.0f});
        currentRotation = trans.rotation();
        rotation = slerpClamped(currentRotation, desiredRotation, t);
        trans.setRotation(rotation);
    };
    if (zoomGestureHeld(*in)) {
        desiredDistance += std::abs(desiredDistance) * (in->getAxis("Mouse Y") * -kRun * static_cast<float>(zoomSpeed) * 0.125f);
    } else if (in->getMouseButton(0)) {
        xDeg += in->getAxis("Mouse X") * xSpeed * kRun;
        yDeg -= in->getAxis("Mouse Y") * ySpeed * kRun;
        yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        turnTowards(zoomDampening * kRun);
        idleTimer = idleSmooth = 0.0f;
    } else {
        idleTimer += kRun;
        // rotateOnOff is both switch and delay: 0 or less disables idle turning, and 3 allows it
        // after about 150 runs of 0.02.
        if (rotateOnOff > 0.0f && idleTimer > rotateOnOff) {
            idleSmooth = rampIdle(idleSmooth);
            xDeg += idleSmooth * xSpeed * 0.001f;
        }
        // Twice the blend factor used while dragging, so the view settles faster once the button
        // is released.
        turnTowards(zoomDampening * kRun * 2.0f);
    }
    desiredDistance -= in->getAxis("Mouse ScrollWheel") * kRun * static_cast<float>(zoomSpeed) * std::abs(desiredDistance);
    // Needs minDistance no greater than maxDistance, as std::clamp requires.
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance = lerpClamped(currentDistance, desiredDistance, zoomDampening * kRun);
    // Computed last, from this run's rotation and distance; earlier values would make the camera
    // trail its own turn.
    position = target->transform().position() - (forwardOf(rotation) * currentDistance + targetOffset);
    trans.setPosition(position);
}

}  // namespace bayline::cameras
