#pragma once
// VehicleHorn: the horn of the level scene, played through the audio source of the scene
// object named "HornSource" (found at the end of the first frame, so a horn source built
// later in that frame counts). HornOn starts the horn unless it sounds already; called
// every frame while the horn key is held, a horn that does not loop starts again as soon
// as it ends. HornOff stops it.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::audio {
class AudioClip;
class AudioSource;
}  // namespace bayline::audio

namespace bayline::vehicle {

class VehicleHorn final : public Component {
public:
    Ref<audio::AudioSource> hornSource;       // found at start
    std::shared_ptr<audio::AudioClip> horn;   // kept for the scene data; the sound is hornSource's clip

    void start() override;

    void HornOn();
    void HornOff();

    static constexpr const char* kHornSourceName = "HornSource";

private:
    Sequence findHornSource();
};

}  // namespace bayline::vehicle
