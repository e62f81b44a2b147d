#pragma once
// A route through a layout: only the next checkpoint marker shows (pulsing in height),
// the car's indicators blink toward it, and driving through it shows the following one.
// Road indicators flicker between transparent and opaque.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {
class Registry;
}
namespace bayline::vehicle {
class FlashLight;
}

namespace bayline::levelplay {

class CheckpointManager final : public Component {
public:
    int currentCheckpoint = 0;
    std::vector<Ref<GameObject>> checkpoints;

    void start() override;
    void NextCheckpoint();

private:
    friend void registerLevelplayComponents(Registry& registry);
    Sequence findIndicators();
    void showOnly(int index);
    Ref<vehicle::FlashLight> fLight;
};

class Checkpoint final : public Component {
public:
    float maxSize = 4.0f;
    float minSize = 1.4f;
    float delayTime = 0.3f;
    float speed = 7.0f;

    void awake() override;
    void start() override;
    // Switching a marker off stops its pulse; switched on again it pulses again, whichever
    // of the manager and the marker started first.
    void onEnable() override;
    void update() override;
    void onTriggerEnter(Component& otherCollider) override;

private:
    friend void registerLevelplayComponents(Registry& registry);
    void easeHeight();
    bool started_ = false;
    Sequence pulse();
    float sizeTemp = 0.0f;
    bool state = false;
    Ref<CheckpointManager> man;
};

// Starts a new fade on every frame in which game time runs; about kFadeSeconds' worth of
// fades overlap, and none starts while paused.
class roadindicator final : public Component {
public:
    bool change = false;   // direction of the next fade: true towards opaque

    void update() override;
    void FadeTo(float aValue, float aTime);

    static constexpr float kFadeSeconds = 2.0f;

private:
    Sequence fade(float aValue, float aTime);
};

// Marks an electric barrier; no behaviour.
class ElectricBarrier final : public Component {};

}  // namespace bayline::levelplay
