// The play state on the virtual device: what the game reads back from its sources
// (isPlaying, time) as the frame clock runs.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "audio_test_support.hpp"
#include "support/log_guard.hpp"

namespace bayline::audio {
namespace {

using test::AudioWorld;
using test::toneClip;

// Runs sources on a headless runtime frame by frame and checks both what they report and which
// voices the audio system puts out. A typical test gives a source a tone clip of known length,
// starts it, runs to one frame before an expected change and then steps over it, which pins the
// change to a single frame. Sources answer at once after a play, pause or stop, whereas the voice
// list is read only after a further frame has run. The rows of this struct feed the first test,
// and the scene tests at the end create their sources from JSON.
struct FrameCase {
    const char* name;
    float delta;
    float timeScale;
};

class OneShotLength : public ::testing::TestWithParam<FrameCase> {};

// A 0.5 s clip plays for exactly 0.5 s of frame time, whatever the frame length, and the
// time scale (the game's pause) does not stretch it.
TEST_P(OneShotLength, AHalfSecondClipPlaysForHalfASecondOfFrameTime) {
    const FrameCase c = GetParam();
    AudioWorld w;
    w.listener();
    w.runtime.time().timeScale = c.timeScale;
    // The same length is played in both ways, as a source's own clip and as a one-shot on a source
    // without a clip, since both must end on the same frame.
    AudioSource& played = w.source("Played", toneClip("Half", 0.5));
    AudioSource& shot = w.source("Shot", nullptr);
    played.play();
    shot.playOneShot(toneClip("Half", 0.5));
    // Rounding is needed because 1/60 as a float is slightly too large: 0.5 / delta comes out just
    // below 30, and a plain cast would give 29.
    const int frames = static_cast<int>(std::lround(0.5 / c.delta));
    // Counting from 1 leaves the last frame out: at 60 Hz the loop runs 29 of the 30 frames, and
    // the one after it must end both sounds.
    for (int i = 1; i < frames; ++i) {
        w.runtime.frame(c.delta);
        ASSERT_TRUE(played.isPlaying()) << "frame " << i;
        ASSERT_TRUE(shot.isPlaying()) << "frame " << i;
    }
    // At 60 Hz this is 29 / 60, about 0.483 s.
    EXPECT_NEAR(played.time(), 0.5 - c.delta, 1e-5);
    w.runtime.frame(c.delta);
    EXPECT_FALSE(played.isPlaying());
    EXPECT_FALSE(shot.isPlaying());
    // A finished source reads 0 and not the clip's length, so its time alone cannot tell an ended
    // sound from one that never started.
    EXPECT_FLOAT_EQ(played.time(), 0.0f);
    EXPECT_TRUE(w.system->voices().empty());
}

// Paused and HalfSpeed share the frame length of At60Hz and so must also end after 30 frames. If
// the time scale reached the audio clock, the first would never end and the second would need 60.
INSTANTIATE_TEST_SUITE_P(Frames, OneShotLength,
                         ::testing::Values(FrameCase{"At60Hz", 1.0f / 60.0f, 1.0f}, FrameCase{"At30Hz", 1.0f / 30.0f, 1.0f},
                                           FrameCase{"TenthSeconds", 0.1f, 1.0f}, FrameCase{"Paused", 1.0f / 60.0f, 0.0f},
                                           FrameCase{"HalfSpeed", 1.0f / 60.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays its clip from update() and notes each frame whether it still plays.
class PlaysInUpdate final : public Component {
public:
    // Not owned, and used without a null check, so it must be set before the first frame runs.
    AudioSource* source = nullptr;
    // One entry for each frame, in order; while it is empty, the clip has not been started.
    std::vector<bool> playing;
    void update() override {
        // This test has to come before the push_back below: the list is empty only in the first
        // frame, so the clip is started exactly once.
        if (playing.empty()) source->play();
        playing.push_back(source->isPlaying());
    }
};

TEST(Playback, AClipStartedDuringAFrameEndsAfterItsLengthOfFramesAsOnADevice) {
    // 30 frames of 1/60 s are the 0.5 s clip: frame 0 starts it, frames 1..29 still hear
    // it, frame 30 finds it over.
    AudioWorld w;
    w.listener();
    AudioSource& s = w.source("Horn", toneClip("Half", 0.5));
    auto& player = s.gameObject().addComponent<PlaysInUpdate>();
    player.source = &s;
    // One frame more than the clip's 30, because the frame that starts it takes index 0 and the
    // end is first seen at index 30.
    for (int i = 0; i < 31; ++i) w.runtime.frame(1.0f / 60.0f);
    ASSERT_EQ(player.playing.size(), 31u);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(player.playing[i]) << "frame " << i;
    EXPECT_FALSE(player.playing[30]);
}

TEST(Playback, PitchChangesHowLongAClipPlaysAndZeroHoldsIt) {
    AudioWorld w;
    AudioSource& fast = w.source("Fast", toneClip("Half", 0.5));
    AudioSource& held = w.source("Held", toneClip("Half", 0.5));
    // Pitch divides the playing time: 0.5 s at pitch 2 lasts 0.25 s. At pitch 0 the position gains
    // nothing from a frame, so the clip neither moves nor ends.
    fast.setPitch(2.0f);
    held.setPitch(0.0f);
    fast.play();
    held.play();
    // Runs 14 of the 15 frames that make up 0.25 s; the next call adds the last one.
    w.run(0.25 - 1.0 / 60.0);
    EXPECT_TRUE(fast.isPlaying());
    w.run(1.0 / 60.0);
    EXPECT_FALSE(fast.isPlaying());
    w.run(5.0);
    EXPECT_TRUE(held.isPlaying());
    EXPECT_FLOAT_EQ(held.time(), 0.0f);
}

TEST(Playback, ALoopKeepsPlayingAndItsTimeWrapsRound) {
    AudioWorld w;
    AudioSource& s = w.source("Engine", toneClip("Half", 0.5));
    s.loop = true;
    s.play();
    // 1.3 s covers two full passes of 0.5 s and leaves 0.3 s of a third, which is the time read
    // below.
    w.run(1.3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 1e-4);
    // Looping off while it plays: it ends at the end of the current pass.
    s.loop = false;
    // The third pass has 0.2 s left, or 12 frames: 11 run here and the twelfth ends the sound.
    w.run(0.2 - 1.0 / 60.0);
    EXPECT_TRUE(s.isPlaying());
    w.run(1.0 / 60.0);
    EXPECT_FALSE(s.isPlaying());
}

TEST(Playback, StopEndsAtOnceAndPauseHoldsThePlace) {
    AudioWorld w;
    AudioSource& s = w.source("Horn", toneClip("Second", 1.0));
    s.play();
    // As long as the clip itself, so if pause or stop reached only the clip, this one-shot would
    // still be heard and the source would still count as playing.
    s.playOneShot(toneClip("Tick", 1.0));
    w.run(0.25);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    w.run(2.0);
    EXPECT_NEAR(s.time(), 0.25, 1e-4);
    // Pausing keeps both voices, the clip's and the one-shot's, in the output with their paused
    // flag set; only stopping removes them.
    ASSERT_EQ(w.system->voices().size(), 2u);
    EXPECT_TRUE(w.system->voices()[0].paused);
    s.unPause();
    // Of the 1 s clip 0.75 s remain, which is 45 frames: 44 here, then one more to end it.
    w.run(0.75 - 1.0 / 60.0);
    EXPECT_TRUE(s.isPlaying());
    w.run(1.0 / 60.0);
    EXPECT_FALSE(s.isPlaying());

    s.play();
    s.playOneShot(toneClip("Tick", 1.0));
    w.run(0.1);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    // Unlike pause, which kept 0.25 s above, stop gives up the place.
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    w.run(1.0 / 60.0);
    EXPECT_TRUE(w.system->voices().empty());
    // Playing again after a stop starts from the beginning.
    s.play();
    // Had the 0.1 s from before the stop been kept, the time read next would be 0.6.
    w.run(0.5);
    EXPECT_NEAR(s.time(), 0.5, 1e-4);
}

TEST(Playback, AOneShotPlaysOverTheClipAtItsOwnVolumeAndLeavesTheClipAlone) {
    AudioWorld w;
    w.listener();
    auto engine = toneClip("Engine", 1.0);
    auto gear = toneClip("GearShift", 0.25);
    AudioSource& s = w.source("Car", engine);
    s.loop = true;
    s.setVolume(0.8f);
    s.play();
    s.playOneShot(gear, 0.5f);
    w.run(1.0 / 60.0);
    EXPECT_EQ(s.clip(), engine);
    ASSERT_EQ(w.system->voices().size(), 2u);
    // voiceOf matches by clip, so it finds the engine's voice and not the one-shot's, though both
    // belong to this source.
    EXPECT_FLOAT_EQ(w.voiceOf(s)->gain, 0.8f);
    EXPECT_EQ(w.system->voices()[1].clip, gear);
    // A one-shot's gain is the source's volume times its own: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(w.system->voices()[1].gain, 0.4f);
    // With the frame already run, the 0.25 s one-shot is now past its end, and only the looping
    // engine is left.
    w.run(0.25);
    EXPECT_EQ(w.system->voices().size(), 1u);

    // A one-shot alone makes the source play, until it ends.
    AudioSource& quiet = w.source("Button", nullptr);
    quiet.playOneShot(gear);
    EXPECT_TRUE(quiet.isPlaying());
    w.run(0.25);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST(Playback, ChangingTheClipStopsThePlayingOne) {
    // The parking sound: the bay chime plays, then the hand brake replaces it.
    AudioWorld w;
    AudioSource& s = w.source("Sound1", toneClip("ParkingChime", 1.0));
    s.play();
    w.run(0.5);
    s.setClip(toneClip("HandBrake", 0.7));
    EXPECT_FALSE(s.isPlaying());
    // A new clip does not start by itself, even if the old one was playing, so the source needs
    // another play().
    s.play();
    // Stops one frame short of 0.7 s. If the chime's 0.5 s had carried over, the new clip would
    // have ended after 0.2 s.
    w.run(0.7 - 1.0 / 60.0);
    EXPECT_TRUE(s.isPlaying());
}

TEST(Playback, VolumeAndPitchAreKeptInRange) {
    AudioWorld w;
    AudioSource& s = w.source("Music", nullptr);
    // Each row gives one number to both setters and lists what each must read back. Volume is held
    // to 0..1 and pitch to 0..kMaxPitch, so 2 becomes volume 1 but stays pitch 2.
    const struct {
        float set;
        float volume;
        float pitch;
    } cases[] = {{2.0f, 1.0f, 2.0f}, {-1.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.3f}, {9.0f, 1.0f, AudioSource::kMaxPitch}};
    for (const auto& c : cases) {
        s.setVolume(c.set);
        s.setPitch(c.set);
        EXPECT_FLOAT_EQ(s.volume(), c.volume) << c.set;
        EXPECT_FLOAT_EQ(s.pitch(), c.pitch) << c.set;
    }
    // NaN needs its own check, as comparisons with it are false and a plain clamp would let it
    // through. Both values must still read as the last row left them.
    s.setVolume(std::nanf(""));
    s.setPitch(std::nanf(""));
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    EXPECT_FLOAT_EQ(s.pitch(), AudioSource::kMaxPitch);
}

// --- the listener

TEST(Listener, PauseHoldsEverySourceWhereItIsUntilReleased) {
    AudioWorld w;
    w.listener();
    AudioSource& s = w.source("Music", toneClip("Second", 1.0));
    s.play();
    w.run(0.4);
    // Set on the class and not on one listener, so it holds every source, including one started
    // later.
    AudioListener::setPause(true);
    w.run(3.0);
    // Held, not stopped: the game still sees it playing, at the same place.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4, 1e-4);
    ASSERT_NE(w.voiceOf(s), nullptr);
    // This differs from pausing the source itself: isPlaying() stays true, and only the voice
    // shows that the sound is held.
    EXPECT_TRUE(w.voiceOf(s)->paused);
    AudioSource& later = w.source("Click", toneClip("Half", 0.5));
    later.play();
    w.run(1.0);
    // Started during the pause, this source counts as playing but has not moved from its beginning
    // after 1 s of frames.
    EXPECT_FLOAT_EQ(later.time(), 0.0f);

    AudioListener::setPause(false);
    // 0.6 s of the clip remain, since the 4 s spent paused do not count: 35 frames here and the
    // 36th ends it.
    w.run(0.6 - 1.0 / 60.0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(w.voiceOf(s)->paused);
    w.run(1.0 / 60.0);
    EXPECT_FALSE(s.isPlaying());
}

TEST(Listener, VolumeZeroOrADisabledListenerSilenceSoundsThatKeepPlaying) {
    AudioWorld w;
    AudioListener& ear = w.listener();
    AudioSource& s = w.source("Music", toneClip("Second", 1.0));
    s.setVolume(0.5f);
    s.play();
    // The expected gain is the source's volume times the global one, 0.5 * 0.5 = 0.25 in the
    // second row, and 0 when the listener is disabled.
    const struct {
        const char* name;
        float globalVolume;
        bool listenerEnabled;
        float gain;
    } cases[] = {{"full", 1.0f, true, 0.5f}, {"half", 0.5f, true, 0.25f},
                 {"zero", 0.0f, true, 0.0f}, {"listener off", 1.0f, false, 0.0f}};
    for (const auto& c : cases) {
        AudioListener::setVolume(c.globalVolume);
        ear.setEnabled(c.listenerEnabled);
        w.run(0.1);
        // A silenced sound must keep its voice at gain 0 and not drop out of the output.
        ASSERT_NE(w.voiceOf(s), nullptr) << c.name;
        EXPECT_FLOAT_EQ(w.voiceOf(s)->gain, c.gain) << c.name;
        EXPECT_TRUE(s.isPlaying()) << c.name;
    }
    // Unheard, it still runs on the clock: the four cases took 0.4 s.
    EXPECT_NEAR(s.time(), 0.4, 1e-4);
    AudioListener::setVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST(Listener, ASecondEnabledListenerIsReportedOnceAndTheFirstIsHeard) {
    AudioWorld w;
    AudioListener& first = w.listener("Main Camera");
    // Recording starts before the second listener exists, so the report is caught whether it comes
    // when the listener is added or on a later frame.
    bayline::test::LogRecorder log;
    w.listener("Rear Camera");
    // Thirty frames, so a report repeated on each frame would be counted 30 times and not once.
    w.run(0.5);
    EXPECT_EQ(w.system->listener(), &first);
    EXPECT_EQ(std::count_if(log.messages.begin(), log.messages.end(),
                            [](const log::Message& m) { return m.text.find("audio listeners") != std::string::npos; }),
              1);
}

TEST(Spatial, DistanceFallsOffWithTheSpatialBlend) {
    AudioWorld w;
    AudioListener& ear = w.listener();
    // The gains follow (1 - blend) + blend * minDistance / distance, with the distance held
    // between minDistance and maxDistance. Half blend at 10 m gives 0.5 + 0.5 * 0.1 = 0.55; at 80
    // m the distance counts as 20, giving 1 / 20 = 0.05.
    const struct {
        const char* name;
        float blend;
        float distance;
        float gain;
    } cases[] = {{"2D far away", 0.0f, 10.0f, 1.0f},   {"3D within minDistance", 1.0f, 0.5f, 1.0f},
                 {"3D at ten metres", 1.0f, 10.0f, 0.1f}, {"half blend", 0.5f, 10.0f, 0.55f},
                 {"3D past maxDistance", 1.0f, 80.0f, 0.05f}};
    for (const auto& c : cases) {
        // The clip carries the case's name, which is how the loop over the voices below finds the
        // row each one belongs to.
        AudioSource& s = w.source(c.name, toneClip(c.name, 1.0));
        s.spatialBlend = c.blend;
        s.minDistance = 1.0f;
        s.maxDistance = 20.0f;
        s.transform().localPosition = {0.0f, 0.0f, c.distance};
        s.play();
    }
    // Turned to look along +x: a source on the world's +x is straight ahead.
    ear.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    AudioSource& ahead = w.source("Ahead", toneClip("Ahead", 1.0));
    ahead.spatialBlend = 1.0f;
    ahead.transform().localPosition = {5.0f, 0.0f, 0.0f};
    ahead.play();
    w.run(1.0 / 60.0);
    for (const Voice& v : w.system->voices()) {
        if (v.clip->name == "Ahead") {
            // Relative positions are in the listener's own axes, where +z is ahead. The quarter
            // turn about y carries +z to the world's +x, so (5, 0, 0) becomes (0, 0, 5).
            EXPECT_NEAR(v.relativePosition.z, 5.0f, 1e-4);
            EXPECT_NEAR(v.relativePosition.x, 0.0f, 1e-4);
            continue;
        }
        for (const auto& c : cases) {
            if (v.clip->name == c.name) {
                EXPECT_NEAR(v.gain, c.gain, 1e-5) << c.name;
            }
        }
    }
}

// --- sources and their objects

TEST(Lifecycle, DeactivatingTheObjectStopsItsSourceAndReactivatingPlaysOnAwakeAgain) {
    AudioWorld w;
    GameObject& car = w.runtime.createObject("Car");
    // Both sources sit on child objects of the car, so switching the car off and on has to reach
    // them through the hierarchy.
    AudioSource& engine = w.source("Engine", toneClip("Engine", 1.0), &car);
    engine.loop = true;
    AudioSource& horn = w.source("HornSource", toneClip("Horn", 1.0), &car);
    // Only the horn gives up playing on awake, which is why the engine alone starts when the car
    // comes back.
    horn.playOnAwake = false;
    engine.play();
    horn.play();
    w.run(0.5);
    car.setActive(false);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(horn.isPlaying());
    w.run(1.0 / 60.0);
    EXPECT_TRUE(w.system->voices().empty());
    {
        bayline::test::LogRecorder log;
        horn.play();   // refused on an inactive object, with a warning
        EXPECT_FALSE(horn.isPlaying());
        EXPECT_TRUE(log.contains("disabled audio source"));
    }
    car.setActive(true);
    EXPECT_TRUE(engine.isPlaying());   // plays on awake, from the start
    // The engine had reached 0.5 s before the car was switched off, so 0 shows a fresh start and
    // not a resumed one.
    EXPECT_FLOAT_EQ(engine.time(), 0.0f);
    EXPECT_FALSE(horn.isPlaying());
    // Disabling just the component, with its object still active, must stop the sound as well.
    engine.setEnabled(false);
    EXPECT_FALSE(engine.isPlaying());
}

TEST(Lifecycle, ADestroyedSourceLeavesTheOutput) {
    AudioWorld w;
    AudioSource& s = w.source("Crash", toneClip("Crash", 1.0));
    s.play();
    w.run(0.1);
    ASSERT_EQ(w.system->voices().size(), 1u);
    w.runtime.destroy(s.gameObject());
    // The source may be gone from here on, so the test asks only the system and no longer touches
    // s.
    w.run(0.1);
    EXPECT_TRUE(w.system->voices().empty());
}

// --- scene files

class SceneSounds : public ::testing::Test {
protected:
    Result<void> load() {
        return w.runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/audio/level_sounds.json", "Level", 1);
    }
    // Neither lookup is checked, so call this only after load() and with a path whose object
    // carries an AudioSource.
    AudioSource& sourceOn(const char* path) { return *w.runtime.findPath(path)->getComponent<AudioSource>(); }
    AudioWorld w;
};

TEST_F(SceneSounds, SourcesTakeTheirFieldsAndPlayOnAwake) {
    // Has to be in place before the load: this name then finds a file that cannot be decoded,
    // while another finds no file at all. Both must leave a source without a clip.
    test::writeFile(w.dir.path() / "sounds/Broken.wav", "not a sound");
    bayline::test::LogRecorder log;
    {
        bayline::test::ExpectLogError expected;
        ASSERT_TRUE(load()) << w.runtime.lastLoadError();
    }
    AudioSource& music = sourceOn("Music");
    ASSERT_NE(music.clip(), nullptr);
    EXPECT_EQ(music.clip()->name, "LevelMusic");
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.volume(), 0.5f);
    EXPECT_TRUE(music.isPlaying());
    AudioSource& horn = sourceOn("HornSource");
    EXPECT_FALSE(horn.isPlaying());
    EXPECT_FLOAT_EQ(horn.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(horn.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(horn.maxDistance, 50.0f);
    horn.play();
    w.run(1.0 / 60.0);
    EXPECT_FLOAT_EQ(w.voiceOf(music)->gain, 0.5f);
    // A muted source still gets a voice, at gain 0, and still counts as playing.
    EXPECT_FLOAT_EQ(w.voiceOf(sourceOn("Muted"))->gain, 0.0f);
    EXPECT_TRUE(sourceOn("Muted").isPlaying());

    // A sound that cannot be had is named in the log; its source stays silent, the rest plays.
    EXPECT_TRUE(log.contains((w.dir.path() / "sounds/Broken.wav").string()));
    EXPECT_TRUE(log.contains("NoSuchSound.wav"));
    for (const char* silent : {"Broken", "Missing"}) {
        EXPECT_EQ(sourceOn(silent).clip(), nullptr) << silent;
        sourceOn(silent).play();
        EXPECT_FALSE(sourceOn(silent).isPlaying()) << silent;
    }
}

TEST_F(SceneSounds, OutOfRangeSettingsRefuseTheScene) {
    // Each row breaks one rule. In the fourth, neither distance is wrong alone, but the minimum of
    // 10 lies above the maximum of 5.
    const struct {
        const char* fields;
        const char* problem;
    } cases[] = {{R"("volume": 1.5)", "volume must be from 0 to 1"},
                 {R"("pitch": -1)", "pitch must be from 0 to 3"},
                 {R"("spatialBlend": 2)", "spatialBlend"},
                 {R"("minDistance": 10, "maxDistance": 5)", "minDistance"},
                 {R"("clip": 3)", "a sound name"}};
    for (const auto& c : cases) {
        const auto file = w.dir.path() / "scenes/bad.json";
        // The row's fields are spliced in after the type, so the scene has a single AudioSource
        // and nothing else to object to. The file is written anew for each row.
        test::writeFile(file, std::string(R"({"schemaVersion": 1, "objects": [{"name": "Music", "components": [)") +
                                  R"({"type": "AudioSource", )" + c.fields + "}]}]}");
        bayline::test::ExpectLogError expected;
        auto r = w.runtime.loadSceneFileNow(file, "Bad", 2);
        ASSERT_FALSE(r) << c.fields;
        EXPECT_NE(r.error().find(c.problem), std::string::npos) << r.error();
    }
}

}  // namespace
}  // namespace bayline::audio
