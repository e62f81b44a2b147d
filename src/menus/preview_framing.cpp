/*
 * Works out the camera's target pose from the carousel's current level and blends the transform
 * towards it. start() calls frame() with a weight of 1, which takes the pose at once, while
 * lateUpdate() passes a fraction. The target is rebuilt on each call, so a level change needs no
 * signal. Without a carousel, car or level entry the camera keeps its pose.
 */
#include "menus/preview_framing.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "menus/carousel_data.hpp"
#include "menus/on_level_selection.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"

namespace bayline::menus {

void PreviewFraming::start() { frame(1.0f); }

// At damping 4 a 20 ms frame moves 0.08 of the way; the clamp stops a frame longer than 0.25 s
// from overshooting.
void PreviewFraming::lateUpdate() { frame(std::clamp(damping * runtime().time().deltaTime, 0.0f, 1.0f)); }

void PreviewFraming::frame(float t) {
    const onLevelSelection* c = carousel.get();
    if (!c) return;
    // The level's own start spot: the showcase car stands elsewhere until the first step.
    const int shown = c->CurrentLevel;
    const GameObject* car = shown >= 0 && shown < static_cast<int>(c->carPositions.size()) ? c->carPositions[shown].get() : nullptr;
    if (!car) car = c->car.get();
    const auto levels = carouselLevels(runtime().assets());
    const CarouselLevel* level = levels ? levels->find(shown) : nullptr;
    if (!car || !level) return;
    const glm::vec3 start = car->transform().position();
    const glm::vec2 from(start.x, start.z);
    const glm::vec2 to = level->bay.at;
    glm::vec2 along = to - from;
    const float route = glm::length(along);
    along = route > 0.5f ? along / route : glm::vec2(car->transform().forward().x, car->transform().forward().z);
    // A car facing straight up or down leaves no horizontal direction, and normalising a zero
    // vector would give NaN.
    if (glm::length(along) < 1e-3f) along = {0.0f, 1.0f};
    along = glm::normalize(along);

    const render::Camera* camera = getComponent<render::Camera>();
    const float fov = glm::radians(camera ? camera->fieldOfView : 50.0f);
    const float pitchRad = glm::radians(pitch);
    // The route runs into the picture, so it shows foreshortened by the pitch.
    const float halfExtent = route * std::sin(pitchRad) * 0.5f + margin;
    // For a 20 m route at pitch 38 and a 50 degree field of view, the half extent is about 12.2 m
    // and the distance about 26 m.
    const float distance = halfExtent / std::tan(fov * 0.5f);
    // Drawn towards the start, so the car stands clear of the paint buttons along the bottom.
    const glm::vec2 mid = (from + to) * 0.5f - along * (2.0f * margin);
    const glm::vec3 forward = glm::normalize(glm::vec3(along.x * std::cos(pitchRad), -std::sin(pitchRad), along.y * std::cos(pitchRad)));
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));   // left-handed: +x right of +z
    const float aspect = camera && camera->aspect() > 0.0f ? camera->aspect() : 16.0f / 9.0f;
    const float halfWidth = distance * std::tan(fov * 0.5f) * aspect;
    // Aiming left of the scene moves it right on screen.
    const glm::vec3 look = glm::vec3(mid.x, start.y, mid.y) - right * (shiftRight * halfWidth);
    const glm::vec3 wantedPosition = look - forward * distance;
    const glm::quat wantedRotation = glm::quatLookAtLH(forward, glm::vec3(0, 1, 0));
    Transform& pose = gameObject().transform();
    pose.setPosition(glm::mix(pose.position(), wantedPosition, t));
    pose.setRotation(glm::slerp(pose.rotation(), wantedRotation, t));
}

}  // namespace bayline::menus
