// The sound synthesiser, run as the build runs it: every game sound comes out as a
// readable WAV file of a fitting length, audible, unclipped, and seamless where it loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/audio/audio_clip.hpp"
#include "support/temp_dir.hpp"

namespace bayline::audio {
namespace {

// Runs the synthesiser as a separate program and holds the WAV files it leaves behind against a
// table of names, lengths and loop flags. The fixture runs it once for the suite into a shared
// temporary folder, and its tests check the exit code before they read from there. One of them
// makes a second run into its own folder to compare samples. The last test needs no fixture, as it
// wants the program to fail.
struct Expected {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

// Lengths follow what each sound is for: the countdown matches the 4 s countdown display,
// a click must be over before the next tap, loops are long enough not to drone.
constexpr Expected kSounds[] = {
    {"EngineLoop", 0.5, 4.0, true},   {"EngineStart", 0.5, 3.0, false},   {"Horn", 0.3, 2.0, true},
    {"Crash", 0.5, 3.0, false},       {"ReverseBeep", 0.5, 2.0, true},    {"Countdown", 4.0, 4.0, false},
    {"Click", 0.02, 0.15, false},     {"HandBrake", 0.3, 1.5, false},     {"GearShift", 0.1, 0.6, false},
    {"ParkingChime", 0.5, 2.0, false}, {"SuccessJingle", 1.0, 3.0, false}, {"FailureJingle", 1.0, 3.0, false},
    {"CarAlarm", 1.0, 4.0, true},     {"Coupling", 0.2, 1.0, false},      {"LevelMusic", 8.0, 60.0, true},
    {"MenuMusic", 8.0, 60.0, true},   {"Ambience", 4.0, 30.0, true},
};

class SynthOutput : public ::testing::Test {
protected:
    // Called once before the suite's first test and not before each one, so the tests must leave
    // the shared folder unchanged.
    static void SetUpTestSuite() {
        dir_ = new bayline::test::TempDir();
        // The single quotes keep a path with spaces in one piece when the shell splits the
        // command.
        const std::string command = std::string("'") + BAYLINE_SYNTH_EXE + "' '" + dir_->path().string() + "'";
        exitCode_ = std::system(command.c_str());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static inline bayline::test::TempDir* dir_ = nullptr;
    // Starts at -1, so a program that was never run cannot pass for one that returned 0.
    static inline int exitCode_ = -1;
};

TEST_F(SynthOutput, WritesEveryGameSoundAndNothingElse) {
    ASSERT_EQ(exitCode_, 0);
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir_->path())) written.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const Expected& e : kSounds) expected.insert(std::string(e.name) + ".wav");
    // Comparing whole sets catches a missing sound and an unexpected file alike, whatever order
    // the folder is listed in.
    EXPECT_EQ(written, expected);
}

TEST_F(SynthOutput, EverySoundIsAudibleUnclippedAndFitsItsUse) {
    ASSERT_EQ(exitCode_, 0);
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        auto clip = AudioClip::loadWav(e.name, dir_->path() / (std::string(e.name) + ".wav"));
        ASSERT_TRUE(clip) << clip.error();
        const AudioClip& c = *clip.value();
        EXPECT_EQ(c.channels(), 1);
        EXPECT_EQ(c.frequency(), 44100);
        // The slack covers rounding only: Countdown has equal limits and must last 4 s.
        EXPECT_GE(c.lengthSeconds(), e.minSeconds - 1e-9);
        EXPECT_LE(c.lengthSeconds(), e.maxSeconds + 1e-9);

        const auto& s = c.data();
        double energy = 0.0;
        int peak = 0;
        int fullScale = 0;
        int biggestStep = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            energy += static_cast<double>(s[i]) * s[i];
            // Widened to int because -32768 has no positive counterpart in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            if (std::abs(static_cast<int>(s[i])) >= 32767) ++fullScale;
            if (i > 0) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        }
        // Loudness as a share of full scale: a steady level of 8000 would give 8000 / 32768, about
        // 0.24.
        const double rms = std::sqrt(energy / static_cast<double>(s.size())) / 32768.0;
        EXPECT_GT(rms, 0.03) << "too quiet to hear over the engine";
        EXPECT_EQ(fullScale, 0) << "clipped";
        // Together with the next check this keeps the peak between about 9830 and 31129.
        EXPECT_LT(peak, 32767 * 0.95) << "no headroom";
        EXPECT_GT(peak, 32767 * 0.3) << "far below the level of the other sounds";
        if (e.loops) {
            // From the last sample back to the first is no bigger a step than the sound
            // itself ever takes: no click at the seam.
            EXPECT_LE(std::abs(s.front() - s.back()), biggestStep) << "a click where the loop wraps";
        } else {
            EXPECT_LT(std::abs(s.back()), 100) << "a one-shot ends in silence, not a click";
        }
    }
}

TEST_F(SynthOutput, TheSameSoundsComeOutOfEveryBuild) {
    ASSERT_EQ(exitCode_, 0);
    bayline::test::TempDir again;
    const std::string command = std::string("'") + BAYLINE_SYNTH_EXE + "' '" + again.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const Expected& e : kSounds) {
        const auto name = std::string(e.name) + ".wav";
        auto a = AudioClip::loadWav(e.name, dir_->path() / name);
        auto b = AudioClip::loadWav(e.name, again.path() / name);
        ASSERT_TRUE(a && b) << name;
        // Every sample must match, so a random seed taken from the clock, for example, would fail
        // here.
        EXPECT_EQ(a.value()->data(), b.value()->data()) << name;
    }
}

TEST(Synth, AnOutputFolderThatCannotBeMadeFailsTheBuildStep) {
    bayline::test::TempDir dir;
    // A plain file stands where a parent folder is needed. Nothing can be created below it, even
    // by a user whom missing permissions would not stop.
    const auto blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    const std::string command =
        std::string("'") + BAYLINE_SYNTH_EXE + "' '" + (blocker / "sounds").string() + "' 2>/dev/null";
    // Only compared with 0, as on POSIX std::system returns a wait status and not the bare exit
    // code.
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace bayline::audio
