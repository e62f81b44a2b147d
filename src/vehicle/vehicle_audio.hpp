#pragma once
// VehicleAudio2017: the car's engine sound, gear-shift sound and crash sound. It sits on
// the car beside VehicleController2017: the car's own audio source loops EngineSound at a
// pitch that follows the controller's revs, from PitchMin at revs 0 to PitchMax at revs 1
// (never above PitchMax), times pitchMultiplier. A collision faster than crashVelocity
// plays crashSound unless it is still playing. In a garage scene the engine is silent and
// the component switches itself off.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::audio {
class AudioClip;
class AudioSource;
}  // namespace bayline::audio

namespace bayline::vehicle {

class VehicleController2017;

class VehicleAudio2017 final : public Component {
public:
    std::shared_ptr<audio::AudioClip> EngineSound;
    Ref<audio::AudioSource> gearSource;            // made at start
    std::shared_ptr<audio::AudioClip> gearShiftClip;
    float gearVolume = 1.0f;
    float pitchMultiplier = 1.0f;
    float PitchMin = 0.4343f;                      // pitch at revs 0
    float PitchMax = 1.7f;                         // pitch at revs 1, and the ceiling before the multiplier
    Ref<audio::AudioSource> audioSource;           // the car's own source, found at start
    Ref<VehicleController2017> m_CarController;    // found at start
    float crashVelocity = 10.0f;                   // m/s of relative impact speed
    std::string garageSceneName = "Garage";
    Ref<audio::AudioSource> crashSound;

    void start() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

    static float ULerp(float from, float to, float value);
    // Plays gearShiftClip once on gearSource.
    void ChangeGear();

    // The engine pitch at these revs, before the audio source's own limits.
    [[nodiscard]] float enginePitch(float revs) const;
    // True for a scene in which the car is on show, not driven.
    [[nodiscard]] bool isGarageScene(const std::string& sceneName) const;
};

}  // namespace bayline::vehicle
