/*
 * Feeds the input service by hand and checks the state it shows after each frame of a real
 * Runtime. Writes from keyboard, mouse, pad, touch and sensor wait until the next frame, which
 * applies them and works out edges, touches and smoothed axes, so nearly every test writes, runs a
 * frame and then reads. The last tests cover the text form of input events, which a recorder
 * callback can collect and a second service can replay.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "support/log_guard.hpp"

namespace bayline::input {
namespace {

// The smoothed axis tests depend on this step: at 3 units per second it moves an axis by 0.05 a
// frame.
constexpr float kFrame = 1.0f / 60.0f;

// The runtime takes ownership of the service and the fixture keeps a reference to it. The runtime
// must be declared first, because that reference is obtained from it.
class InputTest : public ::testing::Test {
protected:
    InputTest() : runtime(RuntimeSettings{}), input(runtime.addService(std::make_unique<Input>())) {}
    void frame() { runtime.frame(kFrame); }
    Runtime runtime;
    Input& input;
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    input.setKeyState(Key::R, true);
    EXPECT_FALSE(input.getKey(Key::R)) << "a source's write waits for the next frame";
    frame();
    EXPECT_TRUE(input.getKey(Key::R));
    EXPECT_TRUE(input.getKeyDown(Key::R));
    // A frame without new writes keeps the key held but clears its edge.
    frame();
    EXPECT_TRUE(input.getKey(Key::R));
    EXPECT_FALSE(input.getKeyDown(Key::R));
    input.setKeyState(Key::R, true);   // still held: no second edge
    frame();
    EXPECT_FALSE(input.getKeyDown(Key::R));
    input.setKeyState(Key::R, false);
    frame();
    EXPECT_FALSE(input.getKey(Key::R));
    EXPECT_TRUE(input.getKeyUp(Key::R));
    frame();
    EXPECT_FALSE(input.getKeyUp(Key::R));
}

// Comparing only the held state at two frames would miss this tap, as it is up in both. The edges
// must come from the writes themselves, and the key still reads as not held.
TEST_F(InputTest, APressAndReleaseBetweenFramesShowsBothEdges) {
    input.setKeyState(Key::Escape, true);
    input.setKeyState(Key::Escape, false);
    frame();
    EXPECT_TRUE(input.getKeyDown(Key::Escape));
    EXPECT_TRUE(input.getKeyUp(Key::Escape));
    EXPECT_FALSE(input.getKey(Key::Escape));
}

// The self-drive's own presses act on the controls but are not counted as the player's,
// and only presses count: a release, a drag or a stick is no sign of a player taking over.
TEST_F(InputTest, OnlyThePlayersOwnPressesCount) {
    // The origin changes only the counting: the key reads as held afterwards, while the number of
    // player presses stays 0.
    input.setKeyState(Key::Up, true, EventOrigin::SelfDrive);
    input.queuePointer({PointerPhase::Down, 3, {10.0f, 10.0f}, PointerSource::Touch}, EventOrigin::SelfDrive);
    frame();
    EXPECT_TRUE(input.getKey(Key::Up));
    EXPECT_EQ(input.playerPresses(), 0u);
    input.setKeyState(Key::Left, false);
    // Finger 3 is still down from the press above, so this is a real drag and not a move that gets
    // dropped.
    input.queuePointer({PointerPhase::Move, 3, {20.0f, 10.0f}, PointerSource::Touch});
    input.setGamepadAxis(GamepadAxis::LeftX, 0.8f);
    frame();
    EXPECT_EQ(input.playerPresses(), 0u);
    input.setKeyState(Key::Down, true);
    input.setMouseButton(1, true);
    input.queuePointer({PointerPhase::Down, 4, {30.0f, 10.0f}, PointerSource::Touch});
    input.setGamepadButton(GamepadButton::A, true);
    frame();
    // One each for the key, the mouse button, the finger and the pad button. The count is a
    // running total, and the earlier steps added nothing to it.
    EXPECT_EQ(input.playerPresses(), 4u);
}

TEST_F(InputTest, KeysByName) {
    ASSERT_TRUE(input.setKeyState("Space", true));
    ASSERT_TRUE(input.setKeyState("0", true));
    // A name must match a key exactly. An unknown one comes back as an error that quotes it, so a
    // caller can show what was mistyped.
    auto unknown = input.setKeyState("Spacebar", true);
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().find("\"Spacebar\""), std::string::npos);
    frame();
    EXPECT_TRUE(input.getKey(Key::Space));
    EXPECT_TRUE(input.getKey(Key::Digit0));
}

TEST_F(InputTest, PadButtonsActAsTheirKeysAndBackIsEscape) {
    input.setGamepadButton(GamepadButton::Back, true);
    input.setGamepadButton(GamepadButton::B, true);
    frame();
    // Back reads as Escape and B as Space, edges included, while B can still be read as a pad
    // button of its own.
    EXPECT_TRUE(input.getKeyDown(Key::Escape));
    EXPECT_TRUE(input.getKey(Key::Space));
    EXPECT_TRUE(input.getGamepadButtonDown(GamepadButton::B));
    // The key stays held while either the keyboard or the pad holds it.
    input.setKeyState(Key::Space, true);
    // The keyboard takes over in the same frame as the pad lets go. The key counts as held if
    // either holds it, so there is no up edge until the keyboard lets go too.
    input.setGamepadButton(GamepadButton::B, false);
    frame();
    EXPECT_TRUE(input.getKey(Key::Space));
    EXPECT_FALSE(input.getKeyUp(Key::Space));
    input.setKeyState(Key::Space, false);
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::Space));
}

// With sensitivity and gravity 3 per second, an axis takes 20 frames of 1/60 s each way.
TEST_F(InputTest, AxisFollowsKeysSmoothlyToOneAndBackToZero) {
    input.setKeyState(Key::Right, true);
    float previous = 0.0f;
    int frames = 0;
    // The limit of 100 ends the loop if the axis never gets to 1. The exact comparison needs it to
    // land on 1 and not just short of it.
    while (input.getAxis("Horizontal") < 1.0f && frames < 100) {
        frame();
        ++frames;
        const float now = input.getAxis("Horizontal");
        EXPECT_GT(now, previous);
        previous = now;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 1.0f);
    input.setKeyState(Key::Right, false);
    frame();
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
    // The release takes effect in this frame, so one step is already gone: 1 - 0.05 = 0.95. The 19
    // frames below take the rest, and the axis must end at exactly 0.
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.95f, 1e-4);
    for (int i = 0; i < 19; ++i) frame();
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxisSnapsThroughZeroWhenTheOppositeKeyIsPressed) {
    input.setKeyState(Key::D, true);
    for (int i = 0; i < 30; ++i) frame();
    input.setKeyState(Key::D, false);
    input.setKeyState(Key::A, true);
    frame();
    // 30 frames are more than the 20 needed, so the axis stood at 1. The opposite key first sets
    // it to 0 and then takes one step to -0.05; without the snap it would read about 0.95.
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.05f, 1e-4);
}

TEST_F(InputTest, PadStickFeedsTheAxisPastItsDeadZone) {
    // 0.1 lies within the dead zone and reads as 0. Past it, 0.6 comes through unscaled and in a
    // single frame, without the smoothing that keys get.
    input.setGamepadAxis(GamepadAxis::LeftY, 0.1f);
    frame();
    EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
    input.setGamepadAxis(GamepadAxis::LeftY, 0.6f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.6f);
    // The stick is centred first, so that the -1 below can come only from the trigger.
    input.setGamepadAxis(GamepadAxis::LeftY, 0.0f);
    input.setGamepadAxis(GamepadAxis::LeftTrigger, 1.0f);   // brake
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), -1.0f);
}

TEST_F(InputTest, AnUnknownAxisIsLoggedAndReadsZero) {
    // Both log helpers must exist before the lookup, since that call is what writes the error.
    test::ExpectLogError expected;
    test::LogRecorder log;
    EXPECT_EQ(input.getAxis("Horizonatl"), 0.0f);
    EXPECT_TRUE(log.contains("Horizonatl"));
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    input.queuePointer({PointerPhase::Down, 0, {100, 100}});
    frame();
    // Written by index, not by finger: getTouch(0) is the first entry in the list, whichever
    // finger that is.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    input.queuePointer({PointerPhase::Down, 1, {500, 300}});
    input.queuePointer({PointerPhase::Move, 0, {110, 104}});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    // The change since the last frame: (110, 104) - (100, 100).
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(10, 4));
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Began);
    input.queuePointer({PointerPhase::Up, 0, {110, 104}});
    frame();
    ASSERT_EQ(input.touchCount(), 2) << "a lifted finger is listed in the frame it lifts";
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Stationary);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // With finger 0 gone from the list, finger 1 moves up to index 0 and keeps its id.
    EXPECT_EQ(input.getTouch(0).fingerId, 1);
}

TEST_F(InputTest, MovesOfAFingerThatIsNotDownAreDropped) {
    input.queuePointer({PointerPhase::Move, 3, {10, 10}});
    input.queuePointer({PointerPhase::Up, 3, {10, 10}});
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    // The events are left out of the frame's pointer list as well, so code reading that list never
    // sees a lift without a landing.
    EXPECT_TRUE(input.pointerEvents().empty());
}

TEST_F(InputTest, DeviceFingersGetTheLowestFreeId) {
    // The id is given out at once, before a frame runs. Large ids from the device map to small
    // ones, here 9001 to 0 and 42 to 1, and later events of the same finger get the same answer.
    EXPECT_EQ(input.queueTouch(PointerPhase::Down, 9001, {1, 1}), 0);
    EXPECT_EQ(input.queueTouch(PointerPhase::Down, 42, {2, 2}), 1);
    EXPECT_EQ(input.queueTouch(PointerPhase::Move, 42, {3, 3}), 1);
    EXPECT_EQ(input.queueTouch(PointerPhase::Up, 9001, {1, 1}), 0);
    // Id 0's lift is not applied yet: a new finger must not take its place in this frame.
    EXPECT_EQ(input.queueTouch(PointerPhase::Down, 7, {4, 4}), 2);
    // A device id that never came down has no finger to map to, so the result is empty rather than
    // a new id.
    EXPECT_EQ(input.queueTouch(PointerPhase::Move, 555, {4, 4}), std::nullopt);
    frame();
    // The frame has applied the lift, so id 0 is free again and is the lowest one.
    EXPECT_EQ(input.queueTouch(PointerPhase::Down, 8, {5, 5}), 0);
}

TEST_F(InputTest, TheFirstFingerDrivesTheMouse) {
    input.queuePointer({PointerPhase::Down, 0, {200, 100}});
    frame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    EXPECT_EQ(input.mousePosition(), glm::vec2(200, 100));
    // The mouse jumps to where the finger lands, but that jump must not show up as movement on the
    // axis.
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f) << "landing is no sweep";
    input.queuePointer({PointerPhase::Move, 0, {230, 90}});
    input.queuePointer({PointerPhase::Down, 1, {900, 100}});   // a second finger moves no mouse
    frame();
    // An axis unit is ten pixels: 230 - 200 = 30 gives 3, and 90 - 100 = -10 gives -1.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -1.0f);
    EXPECT_TRUE(input.getButton("Fire1"));
    // Lifts at the last position, so the axis must fall back to 0 in the same frame as the
    // button's up edge.
    input.queuePointer({PointerPhase::Up, 0, {230, 90}});
    frame();
    EXPECT_TRUE(input.getButtonUp("Fire1"));
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, DesktopMouseIsNoTouch) {
    // Set before the button, as the press below is expected to carry this position.
    input.setMousePosition({50, 60});
    input.setMouseButton(0, true);
    input.setMouseButton(1, true);
    input.addScroll({0, 2});
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.getMouseButton(0));
    EXPECT_TRUE(input.getMouseButtonDown(1));
    // A tenth of the scroll amount: 2 gives 0.2.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.2f);
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    // Button 0 of the mouse takes part in the pointer events as id 0 with Mouse as its source,
    // even though it makes no touch. Button 1 shows up only in the button state.
    EXPECT_EQ(input.pointerEvents()[1], (PointerEvent{PointerPhase::Down, 0, {50, 60}, PointerSource::Mouse}));
}

TEST_F(InputTest, AccelerationStandsInFromPadOrKeysUntilASensorReports) {
    frame();
    // The resting value with no sensor, pad or key: gravity along negative z, as for a device
    // lying flat.
    EXPECT_EQ(input.acceleration(), glm::vec3(0, 0, -1));
    input.setKeyState(Key::Left, true);
    frame();
    EXPECT_EQ(input.acceleration().x, -1.0f);
    // The Left key is still held here, so 0.5 rather than -1 shows which of the two comes first.
    input.setGamepadAxis(GamepadAxis::LeftX, 0.5f);
    frame();
    EXPECT_EQ(input.acceleration().x, 0.5f) << "the pad's tilt wins over the keys";
    input.setSensorAcceleration(glm::vec3(0.3f, -0.1f, -0.9f));
    frame();
    EXPECT_EQ(input.acceleration(), glm::vec3(0.3f, -0.1f, -0.9f));
    // An empty value means that the sensor has stopped reporting. The pad's axis was never reset,
    // so its 0.5 counts again.
    input.setSensorAcceleration(std::nullopt);
    frame();
    EXPECT_EQ(input.acceleration().x, 0.5f);
}

TEST_F(InputTest, ARecordedRunReplaysToTheSameState) {
    std::vector<std::string> recorded;
    // The recorder gets each event as it comes in and turns it into a line of text. It holds the
    // local vector by reference, so no input may be written once the test body has ended.
    input.setRecorder([&](const InputEvent& e, EventOrigin) { recorded.push_back(formatInputEvent(e)); });
    input.setKeyState(Key::W, true);
    input.queueTouch(PointerPhase::Down, 77, {640.25f, 360});
    input.setGamepadAxis(GamepadAxis::LeftX, -0.75f);
    input.setSensorAcceleration(glm::vec3(0.25f, 0, -1));
    frame();
    input.queueTouch(PointerPhase::Move, 77, {700, 380});
    frame();

    // A separate runtime with its own service, so nothing left over from the recorded run can make
    // the checks pass.
    Runtime other(RuntimeSettings{});
    Input& replay = other.addService(std::make_unique<Input>());
    for (const std::string& line : recorded) {
        auto event = parseInputEvent(line);
        ASSERT_TRUE(event) << event.error();
        replay.feed(*event);
    }
    // The recording took two frames but the replay takes one. The lines carry no frame marks, and
    // applying them in order within a single frame still leaves the finger at its last position,
    // (700, 380).
    other.frame(kFrame);
    EXPECT_TRUE(replay.getKey(Key::W));
    ASSERT_EQ(replay.touchCount(), 1);
    EXPECT_EQ(replay.getTouch(0).position, glm::vec2(700, 380));
    EXPECT_EQ(replay.gamepadAxis(GamepadAxis::LeftX), -0.75f);
    EXPECT_EQ(replay.acceleration(), glm::vec3(0.25f, 0, -1));
}

TEST(InputEventText, RoundTripsEveryKind) {
    // Holds floats such as 0.1 and 0.333 that have no exact binary form. The comparison is exact,
    // so the text must carry enough digits to give back the same float. A sensor event without a
    // reading needs a text form too.
    const std::vector<InputEvent> events{
        KeyEvent{Key::LeftControl, true},
        MouseButtonEvent{2, false},
        PointerEvent{PointerPhase::Move, 3, {0.1f, 1e6f}, PointerSource::Mouse},
        ScrollEvent{{-1, 0.5f}},
        PadButtonEvent{GamepadButton::DPadLeft, true},
        PadAxisEvent{GamepadAxis::RightTrigger, 0.333f},
        SensorEvent{glm::vec3(0.1f, -0.2f, -0.98f)},
        SensorEvent{std::nullopt},
    };
    for (const InputEvent& e : events) {
        const std::string text = formatInputEvent(e);
        auto back = parseInputEvent(text);
        ASSERT_TRUE(back) << text << ": " << back.error();
        EXPECT_EQ(*back, e) << text;
    }
}

TEST(InputEventText, MalformedLinesNameWhatIsWrong) {
    struct Case {
        const char* line;
        const char* mentions;
    };
    // Each line is paired with a piece of text its error must contain. Mouse button 0 is refused
    // because the primary button travels as a pointer event, which leaves 1 and 2 for this kind of
    // line.
    for (const Case& c : {Case{"key Spacebar down", "\"Spacebar\""}, Case{"key R sideways", "down or up"},
                          Case{"pointer down -1 3 4 touch", "pointer id"}, Case{"pointer down 0 x 4 touch", "position"},
                          Case{"pad-axis LeftZ 1", "\"LeftZ\""}, Case{"mouse-button 0 down", "mouse button 1 or 2"},
                          Case{"teleport 1 2", "expected key"}, Case{"", "empty"}}) {
        auto r = parseInputEvent(c.line);
        ASSERT_FALSE(r) << c.line;
        EXPECT_NE(r.error().find(c.mentions), std::string::npos) << c.line << " -> " << r.error();
    }
}

}  // namespace
}  // namespace bayline::input
