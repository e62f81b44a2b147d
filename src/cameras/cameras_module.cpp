/*
 * Describes the camera components to the registry under the names scene files use. Each entry
 * sorts a type's members into designer-set fields, working states and callable operations, and
 * some add a limits check that returns a list of problems. install passes the runtime's registry
 * to registerCameraComponents, which adds the follow, orbit and switching cameras and then calls a
 * local helper for the rest. The strings are the link to scene data, so renaming a C++ member
 * should leave its string unchanged.
 */
#include "cameras/cameras_module.hpp"

#include "cameras/camera_manager.hpp"
#include "cameras/camera_move.hpp"
#include "cameras/camera_switch.hpp"
#include "cameras/free_roam_camera.hpp"
#include "cameras/garage_camera.hpp"
#include "cameras/menu_camera.hpp"
#include "cameras/my_camera.hpp"
#include "cameras/rotator.hpp"
#include "cameras/smooth_follow.hpp"
#include "cameras/smooth_follow2.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::cameras {

namespace {
// CameraSwitch could not be moved into this helper: its friend declaration names
// registerCameraComponents, and two of its registered states are private.
void registerMenuAndGarageCameras(Registry& registry) {
    // Registered by name alone, since its one rule works from the scene's name and has nothing to
    // set.
    registry.add<MenuCamera>("MenuCamera");

    // currentTarget is a state because start fills it from the first entry of points and
    // SwitchTarget replaces it later. The limits check reports an empty points list, the case in
    // which start has no viewpoint to choose.
    registry.add<GarageCamera>("GarageCamera")
        .field("target", &GarageCamera::target)
        .state("currentTarget", &GarageCamera::currentTarget)
        .field("smoothTime", &GarageCamera::smoothTime)
        .state("velocity", &GarageCamera::velocity)
        .field("points", &GarageCamera::points)
        .op("SwitchTarget", &GarageCamera::SwitchTarget)
        .limits([](const GarageCamera& c) { return c.checkLimits(); });

    // Rotation and RaysCaster are registered as whole objects, so the orbit and ray settings do
    // not appear here one by one. hit and obstacle are results of the periodic check.
    registry.add<MyCamera>("MyCamera")
        .field("Rotation", &MyCamera::Rotation)
        .field("RaysCaster", &MyCamera::RaysCaster)
        .state("hit", &MyCamera::hit)
        .state("obstacle", &MyCamera::obstacle);

    // averageDistance is the designer's opening radius: Init copies it into currentDistance and
    // desiredDistance, which are therefore states. The angles and idle values are likewise worked
    // out by Init and lateUpdate.
    registry.add<CameraRotate>("CameraRotate")
        .field("targetObject", &CameraRotate::targetObject)
        .field("targetOffset", &CameraRotate::targetOffset)
        .field("averageDistance", &CameraRotate::averageDistance)
        .field("maxDistance", &CameraRotate::maxDistance)
        .field("minDistance", &CameraRotate::minDistance)
        .field("xSpeed", &CameraRotate::xSpeed)
        .field("ySpeed", &CameraRotate::ySpeed)
        .field("yMinLimit", &CameraRotate::yMinLimit)
        .field("yMaxLimit", &CameraRotate::yMaxLimit)
        .field("zoomSpeed", &CameraRotate::zoomSpeed)
        .field("panSpeed", &CameraRotate::panSpeed)
        .field("zoomDampening", &CameraRotate::zoomDampening)
        .field("rotateOnOff", &CameraRotate::rotateOnOff)
        .state("xDeg", &CameraRotate::xDeg)
        .state("yDeg", &CameraRotate::yDeg)
        .state("currentDistance", &CameraRotate::currentDistance)
        .state("desiredDistance", &CameraRotate::desiredDistance)
        .state("idleTimer", &CameraRotate::idleTimer)
        .state("idleSmooth", &CameraRotate::idleSmooth);

    // Here target is working state, whereas CameraRotate above takes its targetObject as a field.
    registry.add<Rotator>("Rotator")
        .state("target", &Rotator::target)
        .field("dir", &Rotator::dir)
        .field("speed", &Rotator::speed);

    // The key bindings are fields, so a scene can rebind movement without a code change. fov and
    // the two distances are states because awake copies them from the camera component. The limits
    // check reports a zoomSteps of 0, by which update would divide.
    registry.add<FreeRoamCamera>("FreeRoamCamera")
        .field("CursorVisible", &FreeRoamCamera::CursorVisible)
        .field("Enable", &FreeRoamCamera::Enable)
        .field("allowMovement", &FreeRoamCamera::allowMovement)
        .field("allowRotation", &FreeRoamCamera::allowRotation)
        .field("allowZoom", &FreeRoamCamera::allowZoom)
        .field("initialSpeed", &FreeRoamCamera::initialSpeed)
        .field("increaseSpeed", &FreeRoamCamera::increaseSpeed)
        .field("RotationSensitivity", &FreeRoamCamera::RotationSensitivity)
        .field("zoomSteps", &FreeRoamCamera::zoomSteps)
        .field("zoomDampening", &FreeRoamCamera::zoomDampening)
        .field("upButton", &FreeRoamCamera::upButton)
        .field("downButton", &FreeRoamCamera::downButton)
        .field("forwardButton", &FreeRoamCamera::forwardButton)
        .field("backwardButton", &FreeRoamCamera::backwardButton)
        .field("rightButton", &FreeRoamCamera::rightButton)
        .field("leftButton", &FreeRoamCamera::leftButton)
        .field("ToggleButton", &FreeRoamCamera::ToggleButton)
        .state("fov", &FreeRoamCamera::fov)
        .state("desiredDistance", &FreeRoamCamera::desiredDistance)
        .state("currentDistance", &FreeRoamCamera::currentDistance)
        .state("currentSpeed", &FreeRoamCamera::currentSpeed)
        .state("moving", &FreeRoamCamera::moving)
        .state("temp", &FreeRoamCamera::temp)
        .op("ToggleEnable", &FreeRoamCamera::ToggleEnable)
        .limits([](const FreeRoamCamera& c) { return c.checkLimits(); });
}
}  // namespace

// This name and signature must match the friend declaration in CameraSwitch, or the private
// members registered below stop compiling.
void registerCameraComponents(Registry& registry) {
    // The followed target, its body and the current speed are states, while distances, damping and
    // field of view values are tuning fields. The limits check is written in place, where
    // CameraMove calls its own checkLimits.
    registry.add<SmoothFollow>("SmoothFollow")
        .state("currentCamera", &SmoothFollow::currentCamera)
        .state("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("offset", &SmoothFollow::offset)
        .state("carRigidBody", &SmoothFollow::carRigidBody)
        .field("minFov", &SmoothFollow::minFov)
        .field("maxFov", &SmoothFollow::maxFov)
        .field("brakeFov", &SmoothFollow::brakeFov)
        .field("isBraking", &SmoothFollow::isBraking)
        .state("speed", &SmoothFollow::speed)
        .field("speedDamp", &SmoothFollow::speedDamp)
        .limits([](const SmoothFollow& f) {
            std::vector<std::string> problems;
            // Equal values pass, and brakeFov is not compared with either.
            if (f.minFov > f.maxFov) problems.push_back("minFov must not exceed maxFov");
            return problems;
        });

    // No limits check is attached, so this entry reports nothing about the values a scene gives.
    registry.add<SmoothFollow2>("SmoothFollow2")
        .state("target", &SmoothFollow2::target)
        .field("distance", &SmoothFollow2::distance)
        .field("height", &SmoothFollow2::height)
        .field("damping", &SmoothFollow2::damping)
        .field("smoothRotation", &SmoothFollow2::smoothRotation)
        .field("followBehind", &SmoothFollow2::followBehind)
        .field("rotationDamping", &SmoothFollow2::rotationDamping);

    // distance is a field although update also changes it: the designer's value is the starting
    // radius, and scroll or pinch moves it from there. lastDist, curDist, x and y are overwritten
    // at run time, so they are states. The limits check can report two problems at once, one for
    // the pitch limits and one for the radius limits.
    registry.add<CameraMove>("CameraMove")
        .field("target", &CameraMove::target)
        .field("distance", &CameraMove::distance)
        .field("cameraSpeed", &CameraMove::cameraSpeed)
        .field("xSpeed", &CameraMove::xSpeed)
        .field("ySpeed", &CameraMove::ySpeed)
        .field("pinchSpeed", &CameraMove::pinchSpeed)
        .state("lastDist", &CameraMove::lastDist)
        .state("curDist", &CameraMove::curDist)
        .field("yMinLimit", &CameraMove::yMinLimit)
        .field("yMaxLimit", &CameraMove::yMaxLimit)
        .field("xLimMin", &CameraMove::xLimMin)
        .field("xLimMax", &CameraMove::xLimMax)
        .field("minDistance", &CameraMove::minDistance)
        .field("maxDistance", &CameraMove::maxDistance)
        .state("x", &CameraMove::x)
        .state("y", &CameraMove::y)
        .field("canDrag", &CameraMove::canDrag)
        .field("isGarage", &CameraMove::isGarage)
        .field("newXValue", &CameraMove::newXValue)
        .field("yOffset", &CameraMove::yOffset)
        .limits([](const CameraMove& m) { return m.checkLimits(); });

    // The set is rebuilt from camerasName at start, so Cams is working state.
    registry.add<CameraManager>("CameraManager")
        .state("Cams", &CameraManager::Cams)
        .field("camerasName", &CameraManager::camerasName)
        .field("camerachange", &CameraManager::camerachange)
        .field("backCamera", &CameraManager::backCamera)
        .field("backCam", &CameraManager::backCam)
        .field("reversesound", &CameraManager::reversesound)
        .field("mainsound", &CameraManager::mainsound)
        .state("reverse", &CameraManager::reverse)
        .state("canChangeCamera", &CameraManager::canChangeCamera)
        .state("CameraID", &CameraManager::CameraID)
        .op("NextCam", &CameraManager::NextCam)
        .op("ActivateCam", &CameraManager::ActivateCam);

    // cameras is a field although start replaces its entry 0 when the main camera is found.
    // SelectCamera jumps to an index, while NextCamera steps on from currentCamera.
    registry.add<CameraSwitch>("CameraSwitch")
        .state("mainCamera", &CameraSwitch::mainCamera)
        .field("cameras", &CameraSwitch::cameras)
        .state("currentCamera", &CameraSwitch::currentCamera)
        .op("NextCamera", &CameraSwitch::NextCamera)
        .op("SelectCamera", &CameraSwitch::SelectCamera);
    registerMenuAndGarageCameras(registry);
}

void install(Runtime& runtime) { registerCameraComponents(runtime.registry()); }

}  // namespace bayline::cameras
