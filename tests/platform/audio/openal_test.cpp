// The OpenAL Soft output on its null driver (no sound card needed), and the silent
// fallback when no device opens. Game logic never waits on the device: the play state
// is the frame clock's, the device only mirrors it.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio_test_support.hpp"
#include "support/log_guard.hpp"

namespace bayline::audio {
namespace {

using test::toneClip;

class OpenAlWorld {
public:
    explicit OpenAlWorld(const std::string& deviceName = {}) : runtime(RuntimeSettings{dir.path(), false}) {
        registerAudioComponents(runtime.registry());
        AudioSettings settings;
        settings.output = AudioSettings::Output::OpenAL;
        settings.nullDevice = true;
        settings.deviceName = deviceName;
        system = &addAudioSystem(runtime, settings);
    }
    bayline::test::TempDir dir;
    Runtime runtime;
    AudioSystem* system = nullptr;
};

TEST(OpenAlOutput, TheNullDeviceOpensAndPlaysWhatThePlayStateSays) {
    bayline::test::LogRecorder log;
    OpenAlWorld w;
    ASSERT_TRUE(w.system->outputStats().realDevice) << "messages: " << log.messages.size();
    w.runtime.createObject("Main Camera").addComponent<AudioListener>();
    auto& music = w.runtime.createObject("Music").addComponent<AudioSource>();
    music.setClip(toneClip("Music", 2.0));
    music.loop = true;
    // Clips long enough that the device, which plays in real time, cannot finish them
    // while the test runs; the clock ends them where the test says.
    auto& horn = w.runtime.createObject("Horn").addComponent<AudioSource>();
    horn.setClip(toneClip("Horn", 2.0));
    horn.spatialBlend = 1.0f;
    horn.transform().localPosition = {3.0f, 0.0f, 4.0f};
    music.play();
    horn.play();
    horn.playOneShot(toneClip("Click", 0.5), 0.5f);
    w.runtime.frame(1.0f / 60.0f);
    OutputStats stats = w.system->outputStats();
    EXPECT_EQ(stats.playingVoices, 3);
    EXPECT_EQ(stats.buffers, 3);

    music.pause();
    w.runtime.frame(0.5f);
    EXPECT_EQ(w.system->outputStats().playingVoices, 1);   // the click has ended on the clock
    music.unPause();
    horn.stop();
    w.runtime.frame(1.0f / 60.0f);
    EXPECT_EQ(w.system->outputStats().playingVoices, 1);
    // Frames far faster than real time: the device follows the clock, not the other way.
    for (int i = 0; i < 600; ++i) w.runtime.frame(0.1f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(w.system->outputStats().playingVoices, 1);
    music.stop();
    w.runtime.frame(1.0f / 60.0f);
    EXPECT_EQ(w.system->outputStats().playingVoices, 0);
    EXPECT_FALSE(std::any_of(log.messages.begin(), log.messages.end(),
                             [](const log::Message& m) { return m.level != log::Level::Info; }));
}

TEST(OpenAlOutput, ADeviceThatWillNotOpenIsOneLogLineAndTheGameRunsSilent) {
    bayline::test::LogRecorder log;
    OpenAlWorld w("Bayline test: no such device");
    EXPECT_FALSE(w.system->outputStats().realDevice);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].level, log::Level::Warn);
    EXPECT_NE(log.messages[0].text.find("running silent"), std::string::npos) << log.messages[0].text;

    w.runtime.createObject("Main Camera").addComponent<AudioListener>();
    auto& horn = w.runtime.createObject("Horn").addComponent<AudioSource>();
    horn.setClip(toneClip("Horn", 0.5));
    horn.play();
    for (int i = 0; i < 29; ++i) w.runtime.frame(1.0f / 60.0f);
    EXPECT_TRUE(horn.isPlaying());
    w.runtime.frame(1.0f / 60.0f);
    EXPECT_FALSE(horn.isPlaying());
    EXPECT_EQ(log.messages.size(), 1u);
}

}  // namespace
}  // namespace bayline::audio
