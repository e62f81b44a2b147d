// Clips: found by name in the game's sound folders, decoded from WAV, and refused with
// the file named when they cannot be read.
#include <gtest/gtest.h>

#include <cstring>

#include "audio_test_support.hpp"
#include "support/log_guard.hpp"

namespace bayline::audio {
namespace {

using test::AudioWorld;
using test::wavBytes;
using test::writeFile;

// Builds WAV data in memory and checks that it loads with the right shape or is refused with a
// useful message. Lookup tests write files below a runtime's asset folder and load them by name,
// while decoding tests pass a path straight to AudioClip::loadWav. The two sample helpers copy
// values in the machine's own byte order, so they count on a little-endian host, as WAV data is
// little-endian. Their strings become the data chunk of wavBytes, whose header fields the cases
// vary.
std::string samples16(std::initializer_list<std::int16_t> values) {
    // The string gets its full size first, as memcpy writes into storage that must already exist:
    // four values need 8 bytes.
    std::string out(values.size() * 2, '\0');
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

TEST(ClipLoading, NamesAreLookedUpInTheAssetFolderThenInTheGeneratedSounds) {
    AudioWorld w;
    // A generated game sound, found with no file in the asset folder.
    auto horn = w.runtime.assets().load<AudioClip>("Horn");
    ASSERT_TRUE(horn) << horn.error();
    EXPECT_EQ(horn.value()->name, "Horn");
    EXPECT_GT(horn.value()->length(), 0.1f);
    // A file in assets/sounds takes the name's place.
    writeFile(w.dir.path() / "sounds/Click.wav", wavBytes(1, 1, 8000, 16, samples16({1, 2, 3, 4})));
    auto click = w.runtime.assets().load<AudioClip>("Click");
    ASSERT_TRUE(click) << click.error();
    // Eight data bytes at 2 bytes for a mono 16-bit sample make 4 samples.
    EXPECT_EQ(click.value()->samples(), 4);
    EXPECT_EQ(click.value()->frequency(), 8000);
    // Loaded once and shared.
    EXPECT_EQ(w.runtime.assets().load<AudioClip>("Click").value(), click.value());
}

TEST(ClipLoading, NamesThatAreNoSoundAreRefusedWithTheFoldersSearched) {
    AudioWorld w;
    // This file lies one level above the sounds folder, where "../secret" points, so that case
    // names a WAV that was really written.
    writeFile(w.dir.path() / "secret.wav", wavBytes(1, 1, 8000, 16, samples16({1, 2})));
    // "Horn" alone loads from the generated sounds, so "sub/Horn" checks that a folder in front of
    // a good name is not simply dropped.
    for (const char* name : {"NoSuchSound", "../secret", "", "sub/Horn", ".."}) {
        auto r = w.runtime.assets().load<AudioClip>(name);
        // ASSERT ends the test on an unexpected success, so error() is read only from a refused
        // result.
        ASSERT_FALSE(r) << name;
        EXPECT_NE(r.error().find("audio clip"), std::string::npos) << r.error();
    }
    auto missing = w.runtime.assets().load<AudioClip>("NoSuchSound");
    EXPECT_NE(missing.error().find((w.dir.path() / "sounds").string()), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find(generatedSoundFolder().string()), std::string::npos) << missing.error();
}

// One row of the format table: what goes into the file, then what the clip must report. A frame
// holds one sample for each channel, so Stereo16 with 8 bytes has 8 / (2 * 2) = 2 frames.
struct FormatCase {
    const char* name;
    int formatTag;
    int channels;
    int bits;
    std::string data;
    int wantChannels;
    int wantFrames;
    std::int16_t wantFirst;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name with
// it; otherwise it would dump the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

// Whatever sample layout a file uses, the clip is 16-bit with one or two channels and
// keeps the file's length.
TEST_P(WavFormats, DecodeToSixteenBitsOfTheSameLength) {
    const FormatCase& c = GetParam();
    bayline::test::TempDir dir;
    const auto file = dir.path() / "clip.wav";
    writeFile(file, wavBytes(c.formatTag, c.channels, 22050, c.bits, c.data));
    auto clip = AudioClip::loadWav("Clip", file);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(clip.value()->channels(), c.wantChannels);
    EXPECT_EQ(clip.value()->samples(), c.wantFrames);
    EXPECT_EQ(clip.value()->frequency(), 22050);
    // The tolerance leaves room for different scalings: 0.5 becomes 16384 when multiplied by
    // 32768, but 16383.5 by 32767.
    EXPECT_NEAR(clip.value()->data()[0], c.wantFirst, 300);
    EXPECT_DOUBLE_EQ(clip.value()->lengthSeconds(), c.wantFrames / 22050.0);
}

std::string floats32(std::initializer_list<float> values) {
    std::string out(values.size() * 4, '\0');
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WavFormats,
    ::testing::Values(FormatCase{"Mono16", 1, 1, 16, samples16({1000, -1000, 0}), 1, 3, 1000},
                      FormatCase{"Stereo16", 1, 2, 16, samples16({1000, -1000, 2000, -2000}), 2, 2, 1000},
                      // 8-bit samples are unsigned: 192 is half way up.
                      FormatCase{"Unsigned8", 1, 1, 8, std::string("\xC0\x40\x80\x80", 4), 1, 4, 16384},
                      FormatCase{"Float32", 3, 1, 32, floats32({0.5f, -0.5f}), 1, 2, 16384},
                      FormatCase{"FourChannelsMixDownToTwo", 1, 4, 16, samples16({1000, 1000, 1000, 1000, 0, 0, 0, 0}),
                                 2, 2, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLoading, AFileThatIsNoUsableWavIsRefusedNamingTheFile) {
    bayline::test::TempDir dir;
    // The header is 44 bytes long, so the first 20 bytes reach just past the format chunk's size
    // and hold none of its fields.
    const std::string good = wavBytes(1, 1, 22050, 16, samples16({1, 2, 3, 4}));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "this is not a sound"},
        {"empty", ""},
        {"cut off in the header", good.substr(0, 20)},
        {"no samples", wavBytes(1, 1, 22050, 16, "")},
        {"zero channels", wavBytes(1, 0, 22050, 16, samples16({1, 2}))},
        {"unknown encoding", wavBytes(0x55, 1, 22050, 16, samples16({1, 2}))},
    };
    for (const auto& c : cases) {
        const auto file = dir.path() / (std::string(c.name) + ".wav");
        writeFile(file, c.bytes);
        auto clip = AudioClip::loadWav("Clip", file);
        ASSERT_FALSE(clip) << c.name;
        // The clip has the same name in every case, so only the path in the message tells which
        // file was refused.
        EXPECT_NE(clip.error().find(file.string()), std::string::npos) << c.name << ": " << clip.error();
    }
    auto missing = AudioClip::loadWav("Clip", dir.path() / "absent.wav");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("absent.wav"), std::string::npos) << missing.error();
}

TEST(ClipLoading, LoadClipLogsWhatWentWrongAndGivesNothingToPlay) {
    AudioWorld w;
    const auto file = w.dir.path() / "sounds/Crash.wav";
    writeFile(file, "RIFF\x10\0\0\0WAVEjunk");
    bayline::test::LogRecorder log;
    // Declared outside the block so that the clip outlives the guard and can be given to a source
    // below.
    std::shared_ptr<AudioClip> clip;
    {
        bayline::test::ExpectLogError expected;
        clip = loadClip(w.runtime.assets(), "Crash");
    }
    EXPECT_EQ(clip, nullptr);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].level, log::Level::Error);
    EXPECT_NE(log.messages[0].text.find(file.string()), std::string::npos) << log.messages[0].text;
    // The source given it stays silent; playing it is harmless.
    AudioSource& s = w.source("Sound", clip);
    s.play();
    w.run(0.1);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace bayline::audio
