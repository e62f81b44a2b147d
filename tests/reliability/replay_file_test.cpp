// The recording file reads back exactly as it was written, floats bit for bit, and a line
// that does not fit is named with its number.
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/replay_file.hpp"
#include "platform/app/store_journal.hpp"

namespace bayline::app {
namespace {

// Joins header and body as a file with a newline after each entry, so a test's first body line
// follows directly on the last header line.
std::string fileOf(const RecordingHeader& header, const std::vector<std::string>& body) {
    std::string text;
    for (const auto& line : headerLines(header)) text += line + "\n";
    for (const auto& line : body) text += line + "\n";
    return text;
}

// Each header field gets a value of its own. One asset name has a space in it and one hash fills
// the top bit range of 64 bits, to show that neither is cut short on reading.
RecordingHeader sampleHeader() {
    RecordingHeader h;
    h.version = "0.1.0";
    h.buildId = "9f2c41d0";
    h.assets = {{"scenes/level.json", 0x5d0c8a7e9b1f2a33ull}, {"textures/My Plate.png", 1}};
    h.startScene = 1;
    h.screen = {1920, 1080};
    h.resolution = {1600, 900};
    h.fullScreen = true;
    h.touch = true;
    h.developer = true;
    h.language = "hi";
    h.clockStartUs = 1703322000123456;
    return h;
}

TEST(ReplayFile, EveryEntryReadsBackAsWritten) {
    // Values that ordinary comparison or short decimal printing would get wrong: -0.0f equals
    // 0.0f, a NaN does not equal itself, and the smallest denormal rounds to zero when too few
    // digits are kept.
    const float tricky[] = {-0.0f, std::numeric_limits<float>::denorm_min(), 0.1f, 1.0f / 60.0f,
                            std::numeric_limits<float>::infinity(), std::nanf("")};
    const std::vector<RecordedEntry> entries{
        FrameEntry{1.0f / 60.0f},
        InputEntry{input::KeyEvent{input::Key::R, true}},
        InputEntry{input::KeyEvent{input::Key::Up, true}, input::EventOrigin::SelfDrive},   // not the player's press
        InputEntry{input::PointerEvent{input::PointerPhase::Move, 1, {640.3333f, 0.1f}, input::PointerSource::Touch}},
        InputEntry{input::PadAxisEvent{input::GamepadAxis::LeftX, -0.30000001f}},
        InputEntry{input::SensorEvent{}},
        CommandEntry{"set Canvas/Label Text.text \"two words\""},
        LoadEntry{1},
        ScreenEntry{{800, 600}},
        ResolutionEntry{{1280, 720}, false},
        TouchEntry{false},
        FrameEntry{0.25f},
    };
    std::vector<std::string> body;
    for (const auto& e : entries) body.push_back(entryLine(e));
    // Key and text hold quotes, a backslash, spaces, a newline and bytes that are not UTF-8, so
    // the line survives only if quoting and escaping undo each other. The index keeps the keys
    // distinct; equal keys would merge in the map and the count checked below would fall short.
    for (std::size_t i = 0; i < std::size(tricky); ++i)
        body.push_back(storedLine("key \"" + std::to_string(i) + "\" \\ x", StoredValue{-7, tricky[i], "a \"b\"\nc\xff\x01"}));
    body.push_back(endLine(R"({"scene": null})"));

    const auto parsed = parseRecording(fileOf(sampleHeader(), body), "run.rec");
    ASSERT_TRUE(parsed) << parsed.error();
    const Recording& rec = parsed.value();
    EXPECT_EQ(headerLines(rec.header), headerLines(sampleHeader()));
    ASSERT_EQ(rec.entries.size(), entries.size());
    // Entries are compared by writing them out again. That alone would miss a loss the writer
    // makes both times, so the origins and a frame's bits are also checked directly.
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entryLine(rec.entries[i]), entryLine(entries[i])) << i;
    // Entry 1 was built without an origin and must come back as the player's; entry 2 names the
    // self-drive.
    EXPECT_EQ(std::get<InputEntry>(rec.entries[1]).origin, input::EventOrigin::Player);
    EXPECT_EQ(std::get<InputEntry>(rec.entries[2]).origin, input::EventOrigin::SelfDrive);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<FrameEntry>(rec.entries[0]).dt), std::bit_cast<std::uint32_t>(1.0f / 60.0f));
    ASSERT_EQ(rec.stored.size(), std::size(tricky));
    for (std::size_t i = 0; i < std::size(tricky); ++i) {
        const auto it = rec.stored.find("key \"" + std::to_string(i) + "\" \\ x");
        ASSERT_NE(it, rec.stored.end()) << i;
        EXPECT_EQ(it->second.i, -7);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(it->second.f), std::bit_cast<std::uint32_t>(tricky[i])) << i;
        EXPECT_EQ(it->second.s, "a \"b\"\nc\xff\x01") << "any byte an edited save holds";
    }
    EXPECT_EQ(rec.endState, R"({"scene": null})");
}

TEST(ReplayFile, NamesTheLineThatDoesNotFit) {
    // In the `"Coins 1 0 ""` case the quote opened before Coins closes at the first quote after
    // the 0, and the second quote then follows with no space between; hence the complaint about
    // the next word and not about a missing closing quote.
    const std::pair<const char*, const char*> cases[] = {
        {"frame -1", "run.rec:12: expected frame SECONDS"},
        {"frame", "run.rec:12: expected frame SECONDS"},
        {"input key Shift sideways", "run.rec:12: input event"},
        {"stored \"Coins\" many 0 \"\"", "run.rec:12: expected stored"},
        {"stored \"Coins 1 0 \"\"", "run.rec:12: a quoted text runs into the next word"},
        {"stored \"Coins\" 1 0 \"de", "run.rec:12: a quoted text has no closing quote"},
        {"stored \"Co\\ins\" 1 0 \"\"", "run.rec:12: a quoted text has an escape other than"},
        {"screen 0 720", "run.rec:12: expected screen"},
        {"load", "run.rec:12: expected load"},
        {"developer yes", "run.rec:12: expected developer 0 or 1"},
        {"teleport 0 0", "run.rec:12: unknown entry \"teleport\""},
        {"end [1, 2]", "run.rec:12: the end state is not a JSON object"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        const auto parsed = parseRecording(fileOf(sampleHeader(), {line}), "run.rec");
        ASSERT_FALSE(parsed);
        // The message is looked for as a part of the error, so the parser may add detail around
        // it.
        EXPECT_NE(parsed.error().find(message), std::string::npos) << parsed.error();
    }
    const auto late = parseRecording(fileOf(sampleHeader(), {"frame 0.1", "build 1 2"}), "run.rec");
    ASSERT_FALSE(late);
    EXPECT_NE(late.error().find("run.rec:13: \"build\" has no place among the frames"), std::string::npos) << late.error();
    const auto after = parseRecording(fileOf(sampleHeader(), {"end {}", "frame 0.1"}), "run.rec");
    ASSERT_FALSE(after);
    EXPECT_NE(after.error().find("nothing may follow the end state"), std::string::npos);
}

// The journal answers as the store behind it and remembers what each key held when the
// run first touched it; a seeded store answers a replay as the recorded store did.
TEST(StoreJournal, RemembersFirstValuesAndReportsWhatChanged) {
    // A stored value holds an int, a float and a text side by side.
    SeededStore saved({{"Coins", StoredValue{1400, 0.0f, {}}}, {"lang", StoredValue{0, 0.0f, "de"}}, {"Level1", StoredValue{1, 0.0f, {}}}});
    std::vector<std::string> touched;
    // The callback runs once for each key, at its first read or write. The vector it fills must
    // outlive the journal's use.
    StoreJournal journal(saved, [&](const std::string& key, const StoredValue&) { touched.push_back(key); });
    EXPECT_EQ(journal.getInt("Coins"), 1400);
    EXPECT_EQ(journal.getInt("lang"), 0) << "a string reads as int zero";
    EXPECT_EQ(journal.getString("lang"), "de");
    journal.setInt("Coins", 1400);     // the same value: no change
    journal.setInt("Level1", 1);
    journal.setFloat("Volume", -0.0f);  // a change from unset, bit for bit
    journal.setInt("lang", 0);          // the type goes, and with it the text
    journal.setInt("CurrentLevel", 0);  // unset before and after
    // Eight calls touch five keys: lang is used three times and Coins twice, yet each is listed
    // once, in order of first use.
    EXPECT_EQ(touched, (std::vector<std::string>{"Coins", "lang", "Level1", "Volume", "CurrentLevel"}));
    // The first value stays "de" although the key has since been overwritten with an int.
    EXPECT_EQ(journal.firstValues().at("lang").s, "de");

    std::vector<std::string> changed;
    for (const ChangedKey& c : journal.changes()) changed.push_back(c.key);
    // Writing an equal value is no change, nor is an int zero on a key that was unset. The list
    // comes in byte order of the keys, capitals first, and not in the order of the writes.
    EXPECT_EQ(changed, (std::vector<std::string>{"Volume", "lang"}));

    journal.deleteAll();
    changed.clear();
    for (const ChangedKey& c : journal.changes()) changed.push_back(c.key);
    // Changes are measured against the first values, not the last write: Volume was unset at the
    // start and is unset again, so it drops out, while Coins and Level1, written back unchanged
    // before, now differ.
    EXPECT_EQ(changed, (std::vector<std::string>{"Coins", "Level1", "lang"})) << "-0 and unset read alike once wiped";
    // The wipe reached the store behind the journal too.
    EXPECT_EQ(saved.getInt("Coins"), 0);
}

}  // namespace
}  // namespace bayline::app
