#pragma once
// A recorded run as a file: what the run depended on besides its input, then its frames.
// One entry per line, in the order things happened:
//
//   bayline recording 1
//   build 0.1.0 9f2c41d0a7...                  the version and the program's build id
//   asset scenes/level.json 5d0c8a7e9b1f2a33   every asset file and its digest
//   start 0                                    the start scene's build index
//   screen 1280 720                            the UI's screen in pixels
//   resolution 1280 720 0                      the render service's resolution, full screen
//   touch 0 | language "en" | clock 1703322000000000 (microseconds since the epoch)
//   stored "Coins" 1400 0 ""                   a saved key as the run first found it:
//                                              its int, float and string readings
//   input key W down                           an input event, as input_event.hpp writes it
//   input self-drive key Up down               one the game wrote driving the car by itself
//   command set Car Transform.position 0 1 0   a console command that changes the game
//   load 1                                     a scene load asked for from outside the game
//   frame 0.016666668                          one frame of that delta (what came before
//                                              it since the last frame takes effect in it)
//   end {"scene": ..., "car": ..., ...}        the end state, when the run ended normally
//
// screen, resolution and touch lines also come between frames when they change. Floats are
// written as the shortest text that reads back to the same float, so a replay is exact.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/store_journal.hpp"
#include "platform/core/result.hpp"
#include "platform/input/input_event.hpp"

namespace bayline::app {

struct AssetDigest {
    std::string path;        // relative to the asset folder, '/' separated
    std::uint64_t digest = 0;
    bool operator==(const AssetDigest&) const = default;
};

struct RecordingHeader {
    std::string version;
    std::string buildId;
    std::vector<AssetDigest> assets;   // sorted by path
    int startScene = 0;
    glm::ivec2 screen{1280, 720};
    glm::ivec2 resolution{1280, 720};
    bool fullScreen = false;
    bool touch = false;
    bool developer = false;            // --developer: its shortcuts change the run (absent in older files)
    std::string language = "en";
    std::int64_t clockStartUs = 0;     // the local clock at the start, microseconds since the epoch
};

struct FrameEntry {
    float dt = 0.0f;
};
// An input event and where it came from: a self-drive's presses are not the player's.
struct InputEntry {
    input::InputEvent event;
    input::EventOrigin origin = input::EventOrigin::Player;
};
struct CommandEntry {
    std::string line;
};
struct LoadEntry {
    int buildIndex = 0;
};
struct ScreenEntry {
    glm::ivec2 size{0};
};
struct ResolutionEntry {
    glm::ivec2 size{0};
    bool fullScreen = false;
};
struct TouchEntry {
    bool touch = false;
};
using RecordedEntry =
    std::variant<FrameEntry, InputEntry, CommandEntry, LoadEntry, ScreenEntry, ResolutionEntry, TouchEntry>;

struct Recording {
    RecordingHeader header;
    std::map<std::string, StoredValue, std::less<>> stored;
    std::vector<RecordedEntry> entries;
    std::optional<std::string> endState;   // one JSON line
};

// Lines of the file, without their newline.
[[nodiscard]] std::vector<std::string> headerLines(const RecordingHeader& header);
[[nodiscard]] std::string storedLine(const std::string& key, const StoredValue& value);
[[nodiscard]] std::string entryLine(const RecordedEntry& entry);
[[nodiscard]] std::string endLine(const std::string& endStateJson);

// The error names the file, the line number and what does not fit.
[[nodiscard]] Result<Recording> parseRecording(std::string_view text, const std::string& file);
[[nodiscard]] Result<Recording> readRecording(const std::filesystem::path& file);

}  // namespace bayline::app
