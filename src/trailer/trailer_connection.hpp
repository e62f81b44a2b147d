#pragma once
// TrailerConnection: the trigger at the trailer's coupling point. When the car's coupling
// trigger (the object named "Connect_Trigger") enters it, the trailer is coupled once and
// for good: the route moves on to its next checkpoint, the trailer's joint takes hold of
// the car's body, the trailer becomes a child of the car, the coupling sound plays, the
// trailer's wheels start being driven, the first camera comes back with switching allowed,
// the car's brake and reverse lights and its indicators become the trailer's, and the
// trigger removes itself. Anything else entering the trigger changes nothing.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::audio {
class AudioSource;
}
namespace bayline::physics {
class Rigidbody;
}
namespace bayline::render {
class Light;
}

namespace bayline::trailer {

class TrailerConnection final : public Component {
public:
    Ref<GameObject> cJoint;                       // the trailer's root: joint, Trailer, re-parented
    std::string connectionName = "Connect_Trigger";   // kept for the scene data; the test below uses kCouplingName
    Ref<audio::AudioSource> connectionSound;
    Ref<physics::Rigidbody> player;               // the car's body, found at start
    std::vector<Ref<render::Light>> brakeLights;   // the trailer's two of each
    std::vector<Ref<render::Light>> reverseLights;
    std::vector<Ref<render::Light>> flashLights;   // [0] left, [1] right

    static constexpr const char* kCouplingName = "Connect_Trigger";

    void start() override;
    void onTriggerEnter(Component& otherCollider) override;

private:
    void couple(GameObject& carTrigger);
    bool coupled_ = false;   // the trigger is gone at the end of the step; no second coupling before
};

}  // namespace bayline::trailer
