// The engine sound: its pitch follows the revs between PitchMin and PitchMax; the gear
// source, the crash sound, and the silent engine of a garage scene.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_components.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/contact.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "vehicle/car_world.hpp"
#include "vehicle/vehicle_audio.hpp"
#include "vehicle/vehicle_module.hpp"
#include "vehicle_test_constants.hpp"

namespace bayline::vehicle {
namespace {


// Builds seconds x 44100 equal samples at 44100 Hz, so 0.25 s gives 11025 samples and a test can
// tell from the frame count when the clip ends.
std::shared_ptr<audio::AudioClip> tone(const std::string& name, double seconds) {
    return std::make_shared<audio::AudioClip>(name, 1, 44100,
                                              std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 44100), 8000));
}

// name becomes the last part of the test's name through the lambda of the instantiation, so it
// must be unique in its suite and hold only letters, digits and underscores.
struct PitchCase {
    const char* name;
    float revs;
    float pitchMultiplier;
    float want;
};

class EnginePitch : public ::testing::TestWithParam<PitchCase> {};

// min(PitchMax, PitchMin + revs x (PitchMax - PitchMin)) x pitchMultiplier, worked out by
// hand with the defaults PitchMin 0.4343 and PitchMax 1.7.
TEST_P(EnginePitch, FollowsTheRevsFromPitchMinToPitchMax) {
    const PitchCase& c = GetParam();
    // The component stands alone here, outside any runtime, so enginePitch can draw only on its
    // own fields and the revs passed in.
    VehicleAudio2017 audio;
    audio.pitchMultiplier = c.pitchMultiplier;
    EXPECT_NEAR(audio.enginePitch(c.revs), c.want, 1e-5f);
}

// Half revs give 0.4343 + 0.5 x 1.2657 = 1.06715. At 1.6 the sum is 2.45942, which the ceiling
// cuts to 1.7, and a multiplier of 1.5 then lifts that to 2.55, above PitchMax. Quarter revs give
// 0.750725, doubled to 1.50145.
INSTANTIATE_TEST_SUITE_P(Revs, EnginePitch,
                         ::testing::Values(PitchCase{"Idle", 0.0f, 1.0f, 0.4343f},
                                           PitchCase{"HalfRevs", 0.5f, 1.0f, 1.06715f},
                                           PitchCase{"FullRevs", 1.0f, 1.0f, 1.7f},
                                           PitchCase{"AboveFullRevsStaysAtPitchMax", 1.6f, 1.0f, 1.7f},
                                           PitchCase{"MultiplierAppliesAfterTheCeiling", 1.6f, 1.5f, 2.55f},
                                           PitchCase{"QuarterRevsDoubled", 0.25f, 2.0f, 1.50145f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine fixture: a car with its own audio source and a crash sound, and a car with
// no source at all; no drive model, so nothing moves the pitch.
struct EngineScene {
    // The component types are registered before the scene is loaded, because loading has to create
    // them. The clips are set after loading but before any frame, so the first frame already finds
    // them. A failed load throws, since gtest's fatal assertions cannot be used in a constructor.
    explicit EngineScene(const std::string& sceneName = "Level") : runtime(RuntimeSettings{BAYLINE_ASSET_DIR, true}) {
        audio::registerAudioComponents(runtime.registry());
        audio::addAudioSystem(runtime, {});
        registerVehicleEffectsComponents(runtime.registry());
        auto r = runtime.loadSceneFileNow(kFixtures + "engine.json", sceneName, 1);
        if (!r) throw std::runtime_error(r.error());
        car = runtime.findPath("Car");
        audio = car->getComponent<VehicleAudio2017>();
        engine = car->getComponent<audio::AudioSource>();
        crash = runtime.findPath("Car/Crash")->getComponent<audio::AudioSource>();
        audio->EngineSound = tone("EngineLoop", 1.0);
        audio->gearShiftClip = tone("GearShift", 0.25);
        crash->setClip(tone("Crash", 0.5));
    }
    // A frame lasts 1/60 s, so 120 frames make 2 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(kFrame);
    }
    // Calls the collision handler directly, with no physics step between. Only the relative
    // velocity is filled in, and its length is the given speed.
    void impact(float speed) {
        Collision c;
        c.relativeVelocity = {0.0f, 0.0f, -speed};
        audio->onCollisionEnter(c);
    }

    // Owns the loaded scene; the pointers below lead into it and are not owned, so they must not
    // outlive it.
    Runtime runtime;
    GameObject* car = nullptr;
    // This member has the same name as the audio namespace. A name before :: is looked up only
    // among namespaces, types and templates, so audio::AudioSource below still means the
    // namespace.
    VehicleAudio2017* audio = nullptr;
    audio::AudioSource* engine = nullptr;
    audio::AudioSource* crash = nullptr;
};

TEST(VehicleAudio, LoopsTheEngineOnTheCarsOwnSourceAndAddsAPlainGearSource) {
    EngineScene w;
    w.frames(1);
    EXPECT_EQ(w.audio->audioSource.get(), w.engine);
    EXPECT_EQ(w.engine->clip(), w.audio->EngineSound);
    EXPECT_TRUE(w.engine->loop);
    EXPECT_TRUE(w.engine->isPlaying());
    w.frames(120);   // longer than the clip: it loops
    EXPECT_TRUE(w.engine->isPlaying());

    // The gear source sits on the same car object as the engine source but must be a different
    // one, or a gear change would replace the engine's clip.
    audio::AudioSource* gear = w.audio->gearSource.get();
    ASSERT_NE(gear, nullptr);
    EXPECT_NE(gear, w.engine);
    EXPECT_EQ(gear->gameObject().name, "Car");
    EXPECT_FALSE(gear->loop);
    EXPECT_FALSE(gear->isPlaying());
    EXPECT_EQ(gear->spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(gear->volume(), 0.6f);

    // No frame runs between this call and the checks, so ChangeGear itself has to set the clip and
    // start it.
    w.audio->ChangeGear();
    EXPECT_EQ(gear->clip(), w.audio->gearShiftClip);
    EXPECT_TRUE(gear->isPlaying());
    // Fifteen frames come to exactly 0.25 s, so the sixteenth carries the clip past its end.
    w.frames(16);   // 0.27 s: the 0.25 s shift sound played once
    EXPECT_FALSE(gear->isPlaying());
    EXPECT_TRUE(w.engine->isPlaying());
}

// The car gets a gear source even though it has no engine source. An engine lookup made after that
// would pick up the gear source and loop the engine on it, so audioSource must still be null after
// the frames.
TEST(VehicleAudio, ACarWithoutASourceOfItsOwnPlaysNoEngineOnItsGearSource) {
    EngineScene w;
    auto* silent = w.runtime.findPath("SilentCar")->getComponent<VehicleAudio2017>();
    silent->EngineSound = tone("EngineLoop", 1.0);
    w.frames(2);
    EXPECT_EQ(silent->audioSource.get(), nullptr);
    ASSERT_NE(silent->gearSource.get(), nullptr);
    EXPECT_FALSE(silent->gearSource->isPlaying());
}

struct CrashCase {
    const char* name;
    float impactSpeed;
    bool plays;
};

class CrashSound : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashSound, PlaysOnlyAboveCrashVelocity) {
    const CrashCase& c = GetParam();
    EngineScene w;
    w.frames(1);
    w.impact(c.impactSpeed);
    // Read straight after the impact, so the sound has to start inside the handler and not on a
    // later frame.
    EXPECT_EQ(w.crash->isPlaying(), c.plays);
}

INSTANTIATE_TEST_SUITE_P(Impacts, CrashSound,
                         ::testing::Values(CrashCase{"Scrape", 3.0f, false}, CrashCase{"JustBelow", 9.99f, false},
                                           CrashCase{"ExactlyCrashVelocity", 10.0f, false},
                                           CrashCase{"JustAbove", 10.01f, true}, CrashCase{"HeadOn", 25.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleAudio, ACrashWhileTheCrashSoundPlaysDoesNotRestartIt) {
    EngineScene w;
    w.frames(1);
    w.impact(20.0f);
    w.frames(12);
    const float into = w.crash->time();
    // Twelve frames are 0.2 s. The sound must have moved on by now, because a restart from 0 would
    // otherwise leave the same time and the comparison below would prove nothing.
    ASSERT_GT(into, 0.15f);
    w.impact(30.0f);
    EXPECT_FLOAT_EQ(w.crash->time(), into);
    w.frames(30);   // the first crash ends at 0.5 s; nothing started it again
    EXPECT_FALSE(w.crash->isPlaying());
}

// engineSounds is the expected answer for three things at once: the engine playing, the component
// staying enabled, and a crash being heard.
struct SceneCase {
    const char* name;
    const char* sceneName;
    const char* garageSceneName;
    bool engineSounds;
};

class EngineInScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(EngineInScene, IsSilentWhereTheCarIsOnShow) {
    const SceneCase& c = GetParam();
    EngineScene w(c.sceneName);
    // Set before the first frame, so the component decides with this name and not with the one it
    // was loaded with.
    w.audio->garageSceneName = c.garageSceneName;
    w.frames(2);
    EXPECT_EQ(w.engine->isPlaying(), c.engineSounds);
    EXPECT_EQ(w.audio->enabled(), c.engineSounds);
    // The direct call reaches the handler even when the component is disabled, so the handler has
    // to keep quiet by itself in a garage.
    w.impact(30.0f);
    EXPECT_EQ(w.crash->isPlaying(), c.engineSounds);
}

// The garage name is looked for anywhere in the scene's name, with case respected: NightGarage2
// contains Garage and is silent, while garage does not and sounds. Showroom shows that the name
// comes from the field.
INSTANTIATE_TEST_SUITE_P(Scenes, EngineInScene,
                         ::testing::Values(SceneCase{"Level", "Level", "Garage", true},
                                           SceneCase{"Garage", "Garage", "Garage", false},
                                           SceneCase{"NameContainsGarage", "NightGarage2", "Garage", false},
                                           SceneCase{"DesignersGarageName", "Showroom", "Showroom", false},
                                           SceneCase{"LowerCaseIsNoGarage", "garage", "Garage", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the real car: the drive model's revs move the engine's pitch every frame.
TEST(VehicleAudio, TheEnginePitchFollowsTheRevsOfTheDrivenCar) {
    CarWorld world;
    audio::registerAudioComponents(world.runtime.registry());
    audio::addAudioSystem(world.runtime, {});
    registerVehicleEffectsComponents(world.runtime.registry());
    auto r = world.runtime.loadSceneFileNow(kFixtures + "engine_lot.json", "EngineLot", 1);
    ASSERT_TRUE(r) << r.error();
    auto* audio = world.car().getComponent<VehicleAudio2017>();
    audio->EngineSound = tone("EngineLoop", 1.0);
    world.seconds(1.0f);
    ASSERT_EQ(audio->m_CarController.get(), &world.controller());
    audio::AudioSource* engine = audio->audioSource.get();
    ASSERT_NE(engine, nullptr);
    // The pitch must match the revs as they stand after the frame. A pitch set before the drive
    // model's update would trail by one frame and miss this tolerance while the revs change.
    EXPECT_NEAR(engine->pitch(), audio->enginePitch(world.controller().Revs), 1e-6f);

    float lowest = engine->pitch(), highest = engine->pitch();
    // Rounded and not truncated, since 4 / kFrame in floats may fall just under 240 and lose a
    // frame.
    for (int i = 0; i < static_cast<int>(std::lround(4.0f / kFrame)); ++i) {
        world.drive(1.0f, 0.0f, false, kFrame);
        ASSERT_NEAR(engine->pitch(), audio->enginePitch(world.controller().Revs), 1e-6f) << "frame " << i;
        lowest = std::min(lowest, engine->pitch());
        highest = std::max(highest, engine->pitch());
    }
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_GE(lowest, audio->PitchMin - 1e-6f);
    // With a range of 0.4343 to 1.7 and a multiplier of 1, a rise of 0.3 is about 0.24 of the full
    // revs.
    EXPECT_GT(highest, lowest + 0.3f);   // the revs climbed through the gears
}

}  // namespace
}  // namespace bayline::vehicle
