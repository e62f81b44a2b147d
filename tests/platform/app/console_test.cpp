/*
 * Drives the text console against a live runtime and compares its JSON answers word for word. The
 * shared fixture registers a small component, loads a scene that carries it and hands the console
 * a callback that steps one frame, so commands reach real objects through paths such as "Counter
 * Counter.step". Preferences go to an in-memory store that the runtime is given before the scene
 * loads. A parameterized suite feeds in bad commands and checks that a good one after them still
 * answers. The last two tests need no scene: one builds UI objects by hand and the other splits
 * lines into words.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/console.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/register.hpp"
#include "support/log_guard.hpp"

namespace bayline {
namespace {

// Holds one value per key whatever its type, so setting a key under another type replaces the
// earlier value.
class MemoryStore final : public PrefStore {
public:
    std::int32_t getInt(std::string_view k) const override { return get<std::int32_t>(k); }
    float getFloat(std::string_view k) const override { return get<float>(k); }
    std::string getString(std::string_view k) const override { return get<std::string>(k); }
    void setInt(std::string_view k, std::int32_t v) override { values_[std::string(k)] = v; }
    void setFloat(std::string_view k, float v) override { values_[std::string(k)] = v; }
    void setString(std::string_view k, std::string_view v) override { values_[std::string(k)] = std::string(v); }
    void deleteAll() override { values_.clear(); }

private:
    template <typename T>
    T get(std::string_view k) const {
        // The map compares plain strings, so the view has to be copied into a string before the
        // lookup.
        auto it = values_.find(std::string(k));
        // A missing key and a value of another type both read as T{}: 0, 0.0 or an empty string.
        // The type check must come before std::get, which throws when the variant holds something
        // else.
        if (it == values_.end() || !std::holds_alternative<T>(it->second)) return T{};
        return std::get<T>(it->second);
    }
    std::map<std::string, std::variant<std::int32_t, float, std::string>> values_;
};

// Its total shows how many frames ran and with which step, as each update adds step once; add and
// reset change it without a frame.
class Counter : public Component {
public:
    int step = 1;
    int total = 0;
    glm::vec3 offset{0.0f};
    Ref<GameObject> target;
    void update() override { total += step; }
    void add(int n) { total += n; }
    void reset() { total = 0; }
};

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() : runtime(RuntimeSettings{}), console(runtime, out, [this] { runtime.frame(1.0f / 60); }) {
        runtime.setPrefs(&store);
        // Registered before the scene is loaded, because the scene's own object carries a Counter;
        // no test adds one in code.
        runtime.registry()
            .add<Counter>("Counter")
            .field("step", &Counter::step)
            .field("offset", &Counter::offset)
            .field("target", &Counter::target)
            .state("total", &Counter::total)
            .op("add", &Counter::add)
            .op("reset", &Counter::reset);
        auto r = runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/app/console_scene.json", "Fixture", 0);
        // An ASSERT cannot be used in a constructor, since it returns from the function. A failed
        // load therefore marks the test as failed, but its body still runs.
        EXPECT_TRUE(r) << r.error();
    }
    // Runs the lines and returns the answers, one per command.
    std::vector<std::string> run(const std::vector<std::string>& lines) {
        // Drops what an earlier run wrote, so the result holds this call's answers alone.
        out.str("");
        int n = 0;
        // Numbers start at 1 and count every line passed in, including those that give no answer.
        for (const auto& l : lines) console.execute(l, ++n);
        std::vector<std::string> answers;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) answers.push_back(line);
        return answers;
    }
    // Declaration order matters here: the runtime keeps working with the store, and the console
    // with the runtime and the stream, so each is built before its user and destroyed after it.
    MemoryStore store;
    Runtime runtime;
    std::ostringstream out;
    app::Console console;
};

TEST_F(ConsoleTest, QueriesAndActionsAnswerOneJsonLineEach) {
    auto a = run({"# a comment", "", "scene", "set Counter Counter.step 5", "frames 2", "get Counter Counter.total",
                  "time-scale"});
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0], R"({"line": 3, "cmd": "scene", "value": {"name": "Fixture", "index": 0}})");
    EXPECT_EQ(a[1], R"({"line": 4, "cmd": "set", "ok": true})");
    // Two frames with step 5 make 10, so the set took effect before the frames ran.
    EXPECT_EQ(a[3], R"({"line": 6, "cmd": "get", "value": 10})");
    EXPECT_EQ(a[4], R"({"line": 7, "cmd": "time-scale", "value": 1})");
    EXPECT_FALSE(console.anyFailed());
}

TEST_F(ConsoleTest, FieldsOperationsAndTransformsThroughPaths) {
    auto a = run({"call Counter Counter.add 7", "get Counter Counter.total", "set Counter Counter.offset 1 2.5 -3",
                  "get Counter Counter.offset", "set Counter Counter.target \"Pause Menu/Item[1]\"",
                  "get Counter Counter.target", "set Counter Transform.position 0 0.1 2", "get Counter Transform.position",
                  "get \"Pause Menu/Item[1]\" active", "find Counter", "find-tag Manager"});
    // Still exactly 7 because no command here runs a frame, which would add step to the total.
    EXPECT_EQ(a[1], R"({"line": 2, "cmd": "get", "value": 7})");
    EXPECT_EQ(a[3], R"({"line": 4, "cmd": "get", "value": [1, 2.5, -3]})");
    // The reference was set from a quoted path, as the name holds a space, and reads back as that
    // same path.
    EXPECT_EQ(a[5], R"({"line": 6, "cmd": "get", "value": "Pause Menu/Item[1]"})");
    EXPECT_EQ(a[7], R"({"line": 8, "cmd": "get", "value": [0, 0.1, 2]})");
    EXPECT_EQ(a[8], R"({"line": 9, "cmd": "get", "value": false})");
    EXPECT_EQ(a[9], R"({"line": 10, "cmd": "find", "value": ["Counter"]})");
    // The second hit is the object that just answered false for active, so the tag search does not
    // pass over inactive objects.
    EXPECT_EQ(a[10], R"({"line": 11, "cmd": "find-tag", "value": ["Counter", "Pause Menu/Item[1]"]})");
}

TEST_F(ConsoleTest, PrefsReadTheZeroValueUnderAnotherType) {
    auto a = run({"set-pref int CurrentLevel 3", "get-pref int CurrentLevel", "get-pref float CurrentLevel",
                  "get-pref string CurrentLevel", "set-pref float Volume 0.7", "get-pref float Volume",
                  "set-pref string lang pt-BR", "get-pref string lang"});
    EXPECT_EQ(a[1], R"({"line": 2, "cmd": "get-pref", "value": 3})");
    EXPECT_EQ(a[2], R"({"line": 3, "cmd": "get-pref", "value": 0})");
    EXPECT_EQ(a[3], R"({"line": 4, "cmd": "get-pref", "value": ""})");
    // The stored float is not exactly 0.7; the answer must print the short form, not the digits of
    // its double value.
    EXPECT_EQ(a[5], R"({"line": 6, "cmd": "get-pref", "value": 0.7})");
    EXPECT_EQ(a[7], R"({"line": 8, "cmd": "get-pref", "value": "pt-BR"})");
}

TEST_F(ConsoleTest, SecondsRoundToWholeFramesWhateverTheTimeScale) {
    // With time scale 0 the frames must still be run and counted.
    runtime.time().timeScale = 0.0f;
    const long before = runtime.time().frameCount;
    // Cutting the fraction off would give 30, so this value tells rounding from truncation.
    run({"seconds 0.51"});   // round(30.6) frames
    EXPECT_EQ(runtime.time().frameCount - before, 31);
}

struct FailingCommand {
    const char* line;
    // Looked for in the raw JSON text, so quotes inside a message are written here with their
    // backslashes.
    const char* fragment;
};
// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ConsoleErrors : public ConsoleTest, public ::testing::WithParamInterface<FailingCommand> {};

TEST_P(ConsoleErrors, NameWhatWasMissingAndTheRunGoesOn) {
    auto a = run({GetParam().line, "scene"});
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NE(a[0].find(R"("error": )"), std::string::npos) << a[0];
    EXPECT_NE(a[0].find(GetParam().fragment), std::string::npos) << a[0];
    EXPECT_NE(a[1].find(R"("value")"), std::string::npos);
    // Still true after the good "scene" command: a later success does not clear an earlier
    // failure.
    EXPECT_TRUE(console.anyFailed());
}

// Component indices count from zero, so Counter[1] asks for a second Counter, which the object
// lacks. The value 1e300 is a finite double but far above the largest 32-bit float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(Commands, ConsoleErrors,
                         ::testing::Values(FailingCommand{"jump 3", "unknown command \\\"jump\\\""},
                                           FailingCommand{"get Nowhere active", "no object \\\"Nowhere\\\""},
                                           FailingCommand{"get Counter Counter.nothing", "no field \\\"nothing\\\""},
                                           FailingCommand{"get Counter Counter[1].step", "has no Counter[1]"},
                                           FailingCommand{"set Counter Counter.step many", "a whole number"},
                                           FailingCommand{"call Counter Counter.add", "takes an argument"},
                                           FailingCommand{"set Counter Counter.target Missing/Thing", "no object"},
                                           FailingCommand{"set-pref int X 1.5", "not a 32-bit integer"},
                                           FailingCommand{"get-pref bool X", "expected int, float or string"},
                                           FailingCommand{"load 9", "no scene"},
                                           FailingCommand{"frames", "expected: frames N"},
                                           // Counts beyond what an int or a frame loop holds are refused, not cast.
                                           FailingCommand{"frames 1e300", "a whole number of frames"},
                                           FailingCommand{"get Counter Counter[99999999999].step", "bad component index"},
                                           FailingCommand{"pointer down 10 10 5e36", "whole number >= 0"},
                                           FailingCommand{"seconds inf", "non-negative number"},
                                           FailingCommand{"seconds 1e300", "non-negative number"},
                                           FailingCommand{"set-pref float X 1e300", "beyond a 32-bit float"},
                                           FailingCommand{"load 99999999999", "no scene"}));

// `rect` tells where a UI object is on the screen (pixels, origin bottom left), so a
// browser test can press it with a real mouse or finger.
TEST(ConsoleRect, AnswersTheScreenRectOfAUiObject) {
    Runtime runtime{RuntimeSettings{}};
    ui::installUi(runtime);
    GameObject& canvas = runtime.createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    GameObject& box = runtime.createObject("Box", &canvas);
    auto& rt = box.addComponent<ui::RectTransform>();
    // With anchors and pivot all at the lower left corner, anchoredPosition is the box's own lower
    // left corner and sizeDelta its full size, so the expected rect repeats the numbers set below.
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
    rt.anchoredPosition = {100.0f, 50.0f};
    rt.sizeDelta = {200.0f, 80.5f};
    // Exists but has no RectTransform, so its error must differ from the one for an object that
    // cannot be found.
    runtime.createObject("Loose");
    runtime.frame(1.0f / 60.0f);

    std::ostringstream out;
    app::Console console(runtime, out, [&] { runtime.frame(1.0f / 60.0f); });
    console.execute("rect Canvas/Box", 1);
    console.execute("rect Loose", 2);
    console.execute("rect Nowhere", 3);
    std::istringstream answers(out.str());
    std::string line;
    std::getline(answers, line);
    EXPECT_EQ(line, R"({"line": 1, "cmd": "rect", "value": {"x": 100, "y": 50, "width": 200, "height": 80.5}})");
    std::getline(answers, line);
    EXPECT_NE(line.find("has no RectTransform"), std::string::npos) << line;
    std::getline(answers, line);
    EXPECT_NE(line.find("no object"), std::string::npos) << line;
}

TEST(ConsoleWords, QuotesKeepSpacesAndEscapes) {
    EXPECT_EQ(app::splitWords(R"(get "Canvas/Pause Menu" text)"),
              (std::vector<std::string>{"get", "Canvas/Pause Menu", "text"}));
    EXPECT_EQ(app::splitWords(R"(set-pref string k "say \"hi\"")"),
              (std::vector<std::string>{"set-pref", "string", "k", "say \"hi\""}));
    // An empty pair of quotes must count as a word; if it were dropped, a preference could not be
    // set to an empty string.
    EXPECT_EQ(app::splitWords(R"(set-pref string k "")"), (std::vector<std::string>{"set-pref", "string", "k", ""}));
}

}  // namespace
}  // namespace bayline
