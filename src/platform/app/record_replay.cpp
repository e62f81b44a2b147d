/*
 * Writes a run down as lines and plays such a file back to see whether it ends in the same state.
 * While recording, Recorder listens in three places: a StoreJournal in front of the store, a
 * callback on the input service, and the hooks around GameHost::frame(). All three write through
 * one State. runReplay() puts a seeded store under a fresh host, applies the entries in file order
 * through the same frame() and compares the two end states as text. Recorder::start() must precede
 * GameHost::start(), and finish() must run while the host lives.
 */
#include "platform/app/record_replay.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

#include "platform/app/console.hpp"
#include "platform/app/end_state.hpp"
#include "platform/app/replay_file.hpp"
#include "platform/app/run_identity.hpp"
#include "platform/app/store_journal.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::app {
namespace {

namespace fs = std::filesystem;
using SystemClock = std::chrono::system_clock;

constexpr std::string_view kVersion = BAYLINE_VERSION;

// The clock a recorded or replayed frame sees: the start plus the unscaled time played.
SystemClock::time_point clockAt(std::int64_t startUs, double unscaledSeconds) {
    // The played time is cut to whole microseconds before it is added: a start of 1000000 and 0.5
    // s played give 1500000. Recording and replay both use this function, so equal inputs give
    // equal clocks.
    const auto played = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(unscaledSeconds));
    return SystemClock::time_point(std::chrono::duration_cast<SystemClock::duration>(std::chrono::microseconds(startUs) + played));
}

// Rounds to whole pixels, so that beforeFrame() can compare sizes exactly; 1279.6 becomes 1280,
// not 1279. Without a UI service the default screen stands in.
glm::ivec2 uiScreen(Runtime& runtime) {
    const auto* ui = runtime.service<ui::UiSystem>();
    return ui ? glm::ivec2(glm::round(ui->screenSize())) : glm::ivec2(render::RenderSystem::kDefaultScreen);
}

// For messages only; refusal() compares the full ids.
std::string shortId(const std::string& id) { return id.substr(0, 12); }

}  // namespace

// ---------------------------------------------------------------- recording

struct Recorder::State {
    std::ofstream out;
    std::string file;
    // Null once finish() has run. recording() tests this and not just state_, because the State
    // lives on to hold the journal.
    GameHost* host = nullptr;
    std::unique_ptr<StoreJournal> journal;
    std::vector<std::string> pendingInput;   // applied in the frame now running
    // This and the next three fields hold the values last written to the file; beforeFrame()
    // writes an entry only when the runtime's differ.
    glm::ivec2 screen{0};
    glm::ivec2 resolution{0};
    bool fullScreen = false;
    bool touch = false;
    std::int64_t clockStartUs = 0;
    bool writeFailed = false;

    void write(const std::string& line) {
        out << line << '\n';
        // The stream stays in its failed state, so later lines are dropped without effect, and
        // writeFailed keeps the error to a single log line.
        if (!out && !writeFailed) {
            writeFailed = true;   // a full disk stops the recording, not the game
            log::error("app", "cannot write the recording {}; the run goes on unrecorded", file);
        }
    }
    Runtime& runtime() const { return host->runtime(); }
};

Recorder::Recorder() = default;
Recorder::~Recorder() = default;

bool Recorder::recording() const { return state_ && state_->host; }

Result<void> Recorder::start(const fs::path& file, GameHost& host, const std::optional<std::string>& startScene) {
    Runtime& runtime = host.runtime();
    const std::string wanted = startScene.value_or("0");
    // Resolved before the file is opened, so a mistyped scene does not truncate an existing
    // recording.
    const auto start = runtime.buildIndexOf(wanted);
    if (!start) return Error{fmt::format("no scene \"{}\" in the build", wanted)};
    auto s = std::make_unique<State>();
    s->file = file.string();
    s->out.open(file, std::ios::binary | std::ios::trunc);
    if (!s->out) return Error{fmt::format("cannot write {}", file.string())};

    RecordingHeader header;
    header.version = std::string(kVersion);
    header.buildId = buildId();
    header.assets = assetDigests(runtime.assets().root());
    header.startScene = *start;
    header.screen = s->screen = uiScreen(runtime);
    if (const auto* system = runtime.service<render::RenderSystem>()) {
        header.resolution = s->resolution = system->screenSize();
        header.fullScreen = s->fullScreen = system->fullScreen();
    }
    auto* input = runtime.service<input::Input>();
    header.touch = s->touch = input && input->touchScreen();
    auto* device = runtime.service<device::Device>();
    if (device) header.language = device->systemLanguageCode();
    header.developer = device && device->developerMode();
    header.clockStartUs = s->clockStartUs =
        std::chrono::duration_cast<std::chrono::microseconds>(SystemClock::now().time_since_epoch()).count();
    for (const std::string& line : headerLines(header)) s->write(line);

    // The callbacks below keep this plain pointer. It stays valid when s is moved into state_,
    // because the move passes on ownership and leaves the State where it is.
    State* state = s.get();
    // The journal is built on the store the runtime has now, so this must come before setPrefs()
    // replaces that store. What it reports is written at once, and the replay seeds its own store
    // from the recording's stored values.
    s->journal = std::make_unique<StoreJournal>(runtime.prefs(), [state](const std::string& key, const StoredValue& value) {
        state->write(storedLine(key, value));
    });
    runtime.setPrefs(s->journal.get());
    // Input is held back as finished lines until afterFrame(), which places it directly ahead of
    // its frame's line. The origin is kept so that the replay can feed the event in the same way.
    if (input) input->setRecorder([state](const input::InputEvent& e, input::EventOrigin origin) {
            state->pendingInput.push_back(entryLine(InputEntry{e, origin}));
        });
    if (device) device->setClockOverride(clockAt(s->clockStartUs, runtime.time().unscaledTime));
    s->host = &host;
    host.setRecorder(this);
    state_ = std::move(s);
    // Checked only after state_ owns the State: the runtime and the input service already point
    // into it, so it has to survive a failed start as well.
    if (!state_->out) return Error{fmt::format("cannot write {}", file.string())};
    return {};
}

void Recorder::consoleLine(std::string_view line) {
    // Callers need not check first; runHeadless() passes its script lines here whether or not it
    // records.
    if (!recording()) return;
    const auto words = splitWords(line);
    if (words.empty() || words[0].starts_with('#')) return;
    const std::string& command = words[0];
    // The name or index is resolved now, and the file holds only the build index.
    if (command == "load" && words.size() > 1) {
        // An unknown scene loads nothing; the replay has nothing to do either.
        if (const auto index = state_->runtime().buildIndexOf(words[1])) state_->write(entryLine(LoadEntry{*index}));
        return;
    }
    // The line is kept as text with its ends trimmed, so "  set A 1 \r" is written as "set A 1".
    // The replay hands that text to its own console.
    if (command == "set" || command == "call" || command == "set-pref") {
        std::string_view text = line;
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
        state_->write(entryLine(CommandEntry{std::string(text)}));
    }
}

void Recorder::beforeFrame() {
    if (!recording()) return;
    State& s = *state_;
    Runtime& runtime = s.runtime();
    // Changes are written before the frame's own line, so the replay applies them ahead of the
    // same frame.
    if (const glm::ivec2 screen = uiScreen(runtime); screen != s.screen) {
        s.screen = screen;
        s.write(entryLine(ScreenEntry{screen}));
    }
    if (const auto* system = runtime.service<render::RenderSystem>();
        system && (system->screenSize() != s.resolution || system->fullScreen() != s.fullScreen)) {
        s.resolution = system->screenSize();
        s.fullScreen = system->fullScreen();
        s.write(entryLine(ResolutionEntry{s.resolution, s.fullScreen}));
    }
    if (const auto* input = runtime.service<input::Input>(); input && input->touchScreen() != s.touch) {
        s.touch = input->touchScreen();
        s.write(entryLine(TouchEntry{s.touch}));
    }
    // The clock is set once per frame from the time played so far, so real time passing between
    // frames does not show in it. The replay loop does the same before its frames.
    if (auto* device = runtime.service<device::Device>()) device->setClockOverride(clockAt(s.clockStartUs, runtime.time().unscaledTime));
}

void Recorder::afterFrame(float dt) {
    if (!recording()) return;
    State& s = *state_;
    // Input goes first because the replay feeds what it meets and runs a frame only on reaching
    // the frame line.
    for (const std::string& line : s.pendingInput) s.write(line);
    s.pendingInput.clear();
    s.write(entryLine(FrameEntry{dt}));
    s.out.flush();   // a run that dies still leaves every frame it played
}

void Recorder::finish() {
    if (!recording()) return;
    State& s = *state_;
    Runtime& runtime = s.runtime();
    // Has to come before the host pointer is cleared, since the end state is read from the live
    // runtime and the journal. A second finish() returns early and writes no second end line.
    s.write(endLine(endState(runtime, *s.journal).toJson()));
    s.out.flush();
    // The callback holds a pointer into the State, so it is removed when recording stops.
    if (auto* input = runtime.service<input::Input>()) input->setRecorder({});
    s.host->setRecorder(nullptr);
    s.host = nullptr;   // the journal stays the runtime's store until the host goes
}

// ---------------------------------------------------------------- replay

namespace {

// Owns a fresh folder for the length of a replay and deletes it with its contents. An empty path()
// means that none could be made.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "bayline-replay-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer, and
        // pattern then holds the real name.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        // Errors go into ec, because an exception leaving a destructor would end the program.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void applyScreen(Runtime& runtime, glm::ivec2 size) {
    if (auto* ui = runtime.service<ui::UiSystem>()) ui->setScreenSize(glm::vec2(size));
}
void applyResolution(Runtime& runtime, glm::ivec2 size, bool fullScreen) {
    if (auto* system = runtime.service<render::RenderSystem>()) system->setResolution(size.x, size.y, fullScreen);
}

// Why this program cannot replay `rec` faithfully; empty when it can.
std::string refusal(const Recording& rec, const std::string& file, const fs::path& assets) {
    // The build is compared first, and the asset digests are computed only when it matches.
    const std::string id = buildId();
    if (rec.header.version != kVersion || rec.header.buildId != id) {
        return fmt::format("{} was recorded by another build of the game (bayline {}, build {}); this is bayline {}, build {}: "
                           "replay it with the program that recorded it",
                           file, rec.header.version, shortId(rec.header.buildId), kVersion, shortId(id));
    }
    const std::string changes = describeAssetChanges(rec.header.assets, assetDigests(assets));
    if (!changes.empty()) {
        return fmt::format("{} was recorded with other game data ({}): its input would not play the same run", file, changes);
    }
    return {};
}

}  // namespace

int runReplay(const Options& options, const std::vector<ModuleInstaller>& modules) {
    // Expects options.replay to be set; it is dereferenced without a test.
    const std::string file = options.replay->string();
    auto read = readRecording(*options.replay);
    if (!read) {
        std::cerr << "bayline: cannot replay: " << read.error() << "\n";
        return 1;
    }
    const Recording& rec = read.value();
    if (const std::string why = refusal(rec, file, assetFolder(options)); !why.empty()) {
        std::cerr << "bayline: " << why << "\n";
        return 1;
    }

    // Declared before the host, so the folder is removed only after the host and its database are
    // gone.
    TempFolder data;   // the player's own saved state is never touched
    if (data.path().empty()) {
        std::cerr << "bayline: cannot replay: no temporary folder\n";
        return 1;
    }
    Options o = options;
    o.headless = true;
    o.dataDir = data.path();
    o.touch = rec.header.touch;
    o.developer = rec.header.developer;
    // The saved state the recorded run found; declared before the host, which writes it
    // while it is torn down.
    SeededStore seeded(rec.stored);
    // Sits on the seeded values and collects the replay's changes, from which endState() makes its
    // "changed" list.
    StoreJournal journal(seeded);
    GameHost host(o, modules);
    Runtime& runtime = host.runtime();
    // Replaces the host's own store after construction, the same point at which Recorder::start()
    // put its journal in.
    runtime.setPrefs(&journal);
    auto* input = runtime.service<input::Input>();
    // The host only switches touch on when asked; this call also passes on a recorded false.
    if (input) input->setTouchScreen(rec.header.touch);
    auto* device = runtime.service<device::Device>();
    if (device) device->setLanguageOverride(rec.header.language);
    applyScreen(runtime, rec.header.screen);
    applyResolution(runtime, rec.header.resolution, rec.header.fullScreen);
    // Loads the scene directly and not through host.start(), whose two frames are already in the
    // recording as frame entries.
    if (auto r = runtime.loadScene(rec.header.startScene); !r) {
        std::cerr << "bayline: cannot replay " << file << ": " << r.error() << "\n";
        return 1;
    }
    std::ostringstream answers;   // recorded commands answer into nothing
    // The frame callback does nothing, because frames come from the recording's frame entries
    // alone.
    Console console(runtime, answers, [] {});
    int line = 0;
    // Entries other than frames only change state; the next FrameEntry then plays with them.
    // Input, input, frame thus means one frame that sees both events.
    for (const RecordedEntry& entry : rec.entries) {
        if (const auto* f = std::get_if<FrameEntry>(&entry)) {
            if (device) device->setClockOverride(clockAt(rec.header.clockStartUs, runtime.time().unscaledTime));
            host.frame(f->dt);
        } else if (const auto* e = std::get_if<InputEntry>(&entry)) {
            if (input) input->feed(e->event, e->origin);
        } else if (const auto* c = std::get_if<CommandEntry>(&entry)) {
            // Counts the recorded commands, not the lines of the file.
            console.execute(c->line, ++line);
        } else if (const auto* l = std::get_if<LoadEntry>(&entry)) {
            (void)runtime.loadScene(l->buildIndex);
        } else if (const auto* s = std::get_if<ScreenEntry>(&entry)) {
            applyScreen(runtime, s->size);
        } else if (const auto* r = std::get_if<ResolutionEntry>(&entry)) {
            applyResolution(runtime, r->size, r->fullScreen);
        } else if (const auto* t = std::get_if<TouchEntry>(&entry)) {
            if (input) input->setTouchScreen(t->touch);
        }
    }
    // Standard output carries only this JSON, while verdicts go to stderr. The flush puts it out
    // before any verdict is written.
    const std::string end = endState(runtime, journal).toJson();
    std::cout << end << "\n";
    std::cout.flush();
    if (!rec.endState) {
        std::cerr << "bayline: " << file << " holds no end state to compare with (the recorded run did not end normally)\n";
        return 0;
    }
    if (*rec.endState == end) {
        std::cerr << "bayline: " << file << " replayed to the recorded end state\n";
        return 0;
    }
    std::cerr << "bayline: " << file << " replayed to another end state than recorded:\n  recorded " << *rec.endState
              << "\n  replayed " << end << "\n";
    // Differs from the 1 of a replay that could not run, so a caller can tell the two apart.
    return 3;
}

}  // namespace bayline::app
