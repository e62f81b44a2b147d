#pragma once
// Collision penalties: each counted hit of the car body costs one unit of the crash
// allowance (then 3 seconds of grace), drops a stop-sign marker, plays the crash sound
// and blinks the body red; running out of allowance fails the level.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {
class Registry;
struct TemplateAsset;
class Animator;
}
namespace bayline::render {
class Material;
class MeshRenderer;
}
namespace bayline::ui {
class Text;
}

namespace bayline::levelplay {

class Getter;

// Holds the crash label.
class carcrash final : public Component {
public:
    static Ref<carcrash> instance;
    Ref<ui::Text> crashcount;
    void start() override { instance.reset(this); }
};

class OnColision final : public Component {
public:
    std::shared_ptr<render::Material> red;
    bool colided = false;
    bool redmat = false;
    std::shared_ptr<render::Material> orignal;
    float speed = 0.0f;
    Ref<GameObject> MissionFailedPanel;
    Ref<GameObject> PauseBtn;           // found at start by tag "pauseBtn"
    Ref<GameObject> LevelFailedSound;   // found at start by tag "Sound"
    Ref<GameObject> Information;        // kept for the scene data
    Ref<GameObject> Infotext;           // kept for the scene data
    std::shared_ptr<TemplateAsset> StopSign;
    Ref<GameObject> Camera;             // found at start by tag "MainCamera"
    static Ref<OnColision> instance;    // never set
    int count = 0;
    bool failed = false;
    bool offblinking = false;
    bool incolision = false;
    Ref<carcrash> carCrash;
    Ref<Getter> getter;

    void start() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;
    // True once the crash allowance has failed the level; nothing clears it.
    [[nodiscard]] bool levelLost() const { return gameOver; }

    static constexpr float kCoolDownSeconds = 3.0f;
    static constexpr float kBlinkSeconds = 3.0f;
    static constexpr float kMarkerSeconds = 3.5f;
    static constexpr float kMarkerHeight = 1.7f;
    static constexpr float kFailMessageSeconds = 1.5f;
    static constexpr int kLastLenientLevel = 10;   // up to this index a hit with allowance left is forgiven

private:
    friend void registerLevelplayComponents(Registry& registry);
    [[nodiscard]] render::MeshRenderer* bodyRenderer() const;
    void showLabel();
    void dropMarker(const Collision& collision);
    Sequence coolDown();
    Sequence blink();
    Sequence blinkStop();
    Sequence failure();

    Ref<GameObject> plane;
    bool gameOver = false;
    bool showAds = false;
};

// Whether a car of the scene has failed its level (the bay and the back key ask).
[[nodiscard]] bool levelIsLost(Runtime& runtime);

// On an animated obstacle: a hit freezes its animation; after the first hit it creeps on
// at speed 0.3 two seconds later, unless it was hit again meanwhile.
class stoponcolision final : public Component {
public:
    int count = 0;
    void onCollisionEnter(const Collision& collision) override;

    static constexpr float kResumeSeconds = 2.0f;
    static constexpr float kCreepSpeed = 0.3f;

private:
    [[nodiscard]] Animator* nearestAnimator() const;
    Sequence resume();
};

// Marks the car's collision body; no behaviour.
class CarColision final : public Component {};

}  // namespace bayline::levelplay
