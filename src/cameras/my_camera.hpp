#pragma once
// MyCamera: the showroom's orbit camera. It circles a target at a zoomable distance, turns
// with drags, drifts round the target by itself when left alone, glides to a new target
// picked by a tap or click (an object of the chosen tag and layer, found by the physics
// ray cast), and fades out objects tagged "obstacle" that stand between it and what it looks
// at (not one behind the target, which its forward ray reaches when nothing stands between).
// The orbit logic (CamRotation) and the picking (Rays) are plain objects set up in the scene
// data; each runs at the moment its Frame names.
//
// The constants per run (0.02) are the physics step's: the defaults run both parts every
// physics step, so the orbit drifts and eases at the same pace whatever the frame rate.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::cameras {

// When a CamRotation or Rays runs.
enum class everyFrameOptions { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

class CamRotation {
public:
    bool Enable = true;
    bool GetInput = true;
    float Optimizer = 0.5f;
    bool Arrange = true;
    bool idleRotation = true;
    bool useCurrentLoc = true;
    everyFrameOptions Frame = everyFrameOptions::FixedUpdate;
    Ref<GameObject> targetObject;
    glm::vec3 targetOffset{0.0f, -0.75f, 0.0f};
    float averageDistance = 8.0f;
    glm::vec2 DistanceMinMax{7.0f, 12.0f};
    glm::vec2 YLimit{-3.0f, 25.0f};
    glm::vec2 sensivety{200.0f, 200.0f};
    int zoomSpeed = 40;
    float zoomDampening = 5.0f;
    float idleWait = 1.0f;
    float idleSpeed = 200.0f;
    glm::vec2 RoationMinMax{47.0f, 10.4f};   // current yaw (x) and pitch (y), degrees
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat desiredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    float idleTimer = 0.0f;
    float idleSmooth = 0.0f;

    // Set-up with the camera's transform; `owner` creates the "Cam Target" when needed.
    void setUp(Component& owner);
    void Move(Component& owner);
    void rotatearound(Component& owner);

    void ToggleInput() { GetInput = !GetInput; }
    void ToggleEnable() { Enable = !Enable; }
    void SetInput(bool on) { GetInput = on; }
    void SetEnable(bool on) { Enable = on; }

    [[nodiscard]] static float ClampAngle(float angle, float min, float max);

    static void describeFields(FieldListOf<CamRotation> auto& f) {
        f.field("Enable", &CamRotation::Enable).field("GetInput", &CamRotation::GetInput);
        f.field("Optimizer", &CamRotation::Optimizer).field("Arrange", &CamRotation::Arrange);
        f.field("idleRotation", &CamRotation::idleRotation).field("useCurrentLoc", &CamRotation::useCurrentLoc);
        f.field("Frame", &CamRotation::Frame).field("targetObject", &CamRotation::targetObject);
        f.field("targetOffset", &CamRotation::targetOffset).field("averageDistance", &CamRotation::averageDistance);
        f.field("DistanceMinMax", &CamRotation::DistanceMinMax).field("YLimit", &CamRotation::YLimit);
        f.field("sensivety", &CamRotation::sensivety).field("zoomSpeed", &CamRotation::zoomSpeed);
        f.field("zoomDampening", &CamRotation::zoomDampening).field("idleWait", &CamRotation::idleWait);
        f.field("idleSpeed", &CamRotation::idleSpeed).field("RoationMinMax", &CamRotation::RoationMinMax);
        f.field("currentDistance", &CamRotation::currentDistance).field("desiredDistance", &CamRotation::desiredDistance);
        f.field("idleTimer", &CamRotation::idleTimer).field("idleSmooth", &CamRotation::idleSmooth);
    }

private:
    void placeCamera(Transform& trans);
    [[nodiscard]] glm::vec3 orbitPosition() const;
};

class Rays {
public:
    std::string EventToSend;   // kept for the scene data; no rule reads it
    int layer = 8;             // 0: no layer filter
    std::string Tag = "Player";   // "": no tag filter
    Ref<GameObject> hitted;
    float refreshrate = 1.0f;
    everyFrameOptions Frame = everyFrameOptions::FixedUpdate;
    float lastDistance = 0.0f;   // how far the last castray hit lay, metres (0 on a miss)

    // Ray cast without length limit; the object hit (also kept in hitted), or null.
    GameObject* castray(Component& owner, const glm::vec3& origin, const glm::vec3& direction);
    // The pick step: a touch or a click on a matching object makes it the orbit target.
    void pick(Component& owner, CamRotation& orbit);
    [[nodiscard]] bool matches(const GameObject& object) const;

    static void describeFields(FieldListOf<Rays> auto& f) {
        f.field("EventToSend", &Rays::EventToSend).field("layer", &Rays::layer).field("Tag", &Rays::Tag);
        f.field("refreshrate", &Rays::refreshrate).field("Frame", &Rays::Frame);
    }
};

class MyCamera final : public Component {
public:
    CamRotation Rotation;
    Rays RaysCaster;
    Ref<GameObject> hit;        // what the last obstacle ray hit
    Ref<GameObject> obstacle;   // the last object tagged "obstacle" found in the way

    void start() override;
    void update() override { run(everyFrameOptions::Update); }
    void lateUpdate() override;
    void fixedUpdate(float dt) override;

    // The obstacle check, every RaysCaster.refreshrate seconds from one second after start.
    void check();

    // Everything faded so far, the current obstacle included: each eases back to opaque once
    // it is out of the way, not only the last one found.
    [[nodiscard]] const std::vector<Ref<GameObject>>& faded() const { return faded_; }

private:
    void run(everyFrameOptions moment);
    Sequence checkEvery();
    void fade(float dt);

    std::vector<Ref<GameObject>> faded_;
};

// The same orbit as one component, without picking, enable flags or glide, late in every
// frame; input is always read.
class CameraRotate final : public Component {
public:
    Ref<GameObject> targetObject;
    glm::vec3 targetOffset{0.0f};
    float averageDistance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomSpeed = 40;
    float panSpeed = 0.3f;   // kept for the scene data; no rule reads it
    float zoomDampening = 5.0f;
    float rotateOnOff = 1.0f;   // idle wait; 0 or less turns drifting off
    float xDeg = 0.0f, yDeg = 0.0f;
    float currentDistance = 0.0f, desiredDistance = 0.0f;
    glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat desiredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    float idleTimer = 0.0f, idleSmooth = 0.0f;

    void start() override { Init(); }
    void onEnable() override;
    void lateUpdate() override;
    void Init();

    [[nodiscard]] static float ClampAngle(float angle, float min, float max) { return CamRotation::ClampAngle(angle, min, max); }

private:
    bool started_ = false;
};

}  // namespace bayline::cameras

namespace bayline {
template <>
struct EnumNames<cameras::everyFrameOptions> {
    static constexpr std::array entries{std::pair{cameras::everyFrameOptions::Update, "Update"},
                                        std::pair{cameras::everyFrameOptions::LateUpdate, "LateUpdate"},
                                        std::pair{cameras::everyFrameOptions::FixedUpdate, "FixedUpdate"}};
};
}  // namespace bayline
