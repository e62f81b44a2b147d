/*
 * Drives the toggle, slider, dropdown and event trigger through code calls and simulated pointer
 * input, then checks what their listeners receive. The recorder turns a value change into a line
 * such as "slider 0.5", so comparing one vector checks the number, order and content of the events
 * together. Pointer positions are in canvas reference units, whatever the screen size. A click by
 * path, or a down, drag or up, is followed by frame() before its effects are checked, while a tap
 * can be checked at once.
 */
#include <gtest/gtest.h>

#include "platform/core/registry.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "ui_test_support.hpp"

namespace bayline::ui::test {
namespace {

// The UiTest base is built first, so canvas() can be called to bind root. Recorders capture this
// and append to events, so they must not run after the test object is gone.
class ControlsTest : public UiTest {
protected:
    ControlsTest() : root(canvas()) {}
    std::function<void(const Value&)> record(const char* who) {
        // The name is kept as a pointer, not copied, so callers pass string literals, which
        // outlive the listener.
        return [this, who](const Value& v) { events.push_back(fmt::format("{} {}", who, v.toJson())); };
    }
    // Calls a bindable operation as a bound event or the console's `call` does.
    void callOperation(Component& c, const char* op, const Value& arg) {
        FieldContext ctx(runtime);
        const OperationInfo* info = runtime.registry().typeOf(c)->findOperation(op);
        // On a miss this returns from the helper only, not from the calling test, and keeps the
        // null info from being dereferenced on the next line.
        ASSERT_NE(info, nullptr) << op;
        EXPECT_EQ(info->call(c, &arg, ctx), std::nullopt);
    }
    GameObject& root;
    std::vector<std::string> events;
};

TEST_F(ControlsTest, SettingAValueFromCodeFiresOnceAndOnlyOnAChange) {
    auto& toggle = element(root, "Toggle", {0, 0}, {50, 50}).addComponent<Toggle>();
    toggle.onValueChanged.listeners.push_back(record("toggle"));
    toggle.setIsOn(true);   // on already
    toggle.setIsOn(false);
    toggle.setIsOn(false);
    // Puts the toggle back on without an event, so the operation call that follows is a real
    // change and adds the second "toggle false".
    toggle.setIsOnWithoutNotify(true);
    callOperation(toggle, "setIsOn", Value(false));

    auto& slider = element(root, "Slider", {0, 100}, {200, 20}).addComponent<Slider>();
    slider.onValueChanged.listeners.push_back(record("slider"));
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValue(2.0f);   // held at the maximum, 1
    slider.setValue(3.0f);   // still 1
    // Moves the value from 1 to 0 silently, so no "slider 0" may appear between "slider 1" and
    // "slider 0.25".
    slider.setValueWithoutNotify(0.0f);
    callOperation(slider, "setValue", Value(0.25f));

    GameObject& dropdownObject = element(root, "Dropdown", {0, 200}, {200, 30});
    auto& caption = element(dropdownObject, "Label", {0, 0}, {200, 30}).addComponent<Text>();
    auto& dropdown = dropdownObject.addComponent<Dropdown>();
    dropdown.options = {"Low", "Medium", "High"};
    dropdown.captionText.reset(&caption);
    dropdown.onValueChanged.listeners.push_back(record("dropdown"));
    dropdown.setValue(2);
    dropdown.setValue(7);    // held at the last option, 2
    dropdown.setValue(-1);   // the first, 0
    // Goes from 0 to 1, which also leaves the caption showing options[1], "Medium".
    callOperation(dropdown, "setValue", Value(1));

    EXPECT_EQ(events, (std::vector<std::string>{"toggle false", "toggle false", "slider 0.5", "slider 1", "slider 0.25",
                                                "dropdown 2", "dropdown 0", "dropdown 1"}));
    EXPECT_EQ(caption.text, "Medium");
}

TEST_F(ControlsTest, AToggleClickFlipsItAndItsCheckMark) {
    GameObject& object = element(root, "Toggle", {100, 100}, {50, 50});
    Image* check = element(object, "Checkmark", {0, 0}, {50, 50}).getComponent<Image>();
    // The check mark covers the whole toggle. Since it is no raycast target, the tap lands on the
    // toggle's own image underneath.
    check->raycastTarget = false;
    auto& toggle = object.addComponent<Toggle>();
    toggle.graphic.reset(check);
    toggle.onValueChanged.listeners.push_back(record("toggle"));
    frame();
    EXPECT_TRUE(check->enabled());
    tap({120, 120});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check->enabled());
    tap({120, 120});
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(events, (std::vector<std::string>{"toggle false", "toggle true"}));
}

struct DirectionCase {
    SliderDirection direction;
    float expected;   // for a press at (200, 400) on a slide area spanning 100..500 both ways
};

class SliderDirections : public ControlsTest, public ::testing::WithParamInterface<DirectionCase> {};

// The press lies (200 - 100) / 400 = 0.25 along x and (400 - 100) / 400 = 0.75 along y. With a
// maximum of 10 that gives 2.5 and 7.5, and a reversed direction takes the complement, so right to
// left gives 7.5 and top to bottom 2.5.
TEST_P(SliderDirections, APressMapsAlongTheDirection) {
    GameObject& object = element(root, "Slider", {100, 100}, {400, 400});
    GameObject& area = runtime.createObject("Handle Slide Area", &object);
    rect(area, {0, 0}, {400, 400});
    auto& handle = rect(runtime.createObject("Handle", &area), {0, 0}, {20, 20});
    auto& slider = object.addComponent<Slider>();
    slider.maxValue = 10;
    slider.direction = GetParam().direction;
    slider.handleRect.reset(&handle);
    tap({200, 400});
    EXPECT_FLOAT_EQ(slider.value(), GetParam().expected);
    const bool vertical = slider.direction == SliderDirection::BottomToTop || slider.direction == SliderDirection::TopToBottom;
    // The handle is placed through its anchors, which count from the left or bottom edge whatever
    // the direction. Right to left, the value 7.5 is 0.75 of the range but the anchor is 0.25,
    // under the press.
    const float along = vertical ? handle.anchorMin.y : handle.anchorMin.x;
    const bool reversed = slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom;
    EXPECT_FLOAT_EQ(along, reversed ? 1 - slider.normalizedValue() : slider.normalizedValue()) << "the handle sits at the value";
}

INSTANTIATE_TEST_SUITE_P(All, SliderDirections, ::testing::Values(
    DirectionCase{SliderDirection::LeftToRight, 2.5f}, DirectionCase{SliderDirection::RightToLeft, 7.5f},
    DirectionCase{SliderDirection::BottomToTop, 7.5f}, DirectionCase{SliderDirection::TopToBottom, 2.5f}));

TEST_F(ControlsTest, DraggingASliderFollowsThePointerWithinItsRange) {
    // At 1.5 pixels per unit, a slider that mixed up pixels and canvas units would miss the
    // expected values.
    ui->setScreenSize({2400, 1080});
    // A bar 100..500 units wide whose handle slides 110..490, with a fill up to the value.
    GameObject& object = element(root, "Slider", {100, 100}, {400, 30});
    // There is no handle here, so the fill's parent is the track that positions are measured on: x
    // = 205 gives (205 - 110) / 380 = 0.25. Measured on the whole bar it would be 105 / 400 =
    // 0.2625, and the event would not read 2.5.
    GameObject& fillArea = runtime.createObject("Fill Area", &object);
    rect(fillArea, {10, 0}, {380, 30});
    GameObject& fillObject = element(fillArea, "Fill", {0, 0}, {0, 0});
    auto& slider = object.addComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.fillRect.reset(fillObject.getComponent<RectTransform>());
    slider.onValueChanged.listeners.push_back(record("slider"));
    // The left end of the track maps to 0, the value the slider already has, so the press adds no
    // event.
    down({110, 115});
    drag({300, 140});   // off the bar vertically: dragging goes on
    drag({700, 115});
    drag({800, 115});   // still the maximum: no event
    drag({205, 115});
    up({205, 115});
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"slider 5", "slider 10", "slider 2.5"}));
    // The fill grows by moving its right anchor to the normalized value, 2.5 / 10.
    EXPECT_FLOAT_EQ(fillObject.getComponent<RectTransform>()->anchorMax.x, 0.25f);

    events.clear();
    // The value is still 2.5 from the drag. That makes the later tap at the same spot a change,
    // from 2.5 to 3, and so an event.
    slider.wholeNumbers = true;
    slider.interactable = false;
    tap({300, 115});
    EXPECT_TRUE(events.empty()) << "a slider that is not interactable does not move";
    slider.interactable = true;
    tap({205, 115});
    EXPECT_EQ(events, (std::vector<std::string>{"slider 3"})) << "2.5 rounds to a whole 3";
}

TEST_F(ControlsTest, ADropdownOpensItsListAndTakesAChoice) {
    GameObject& object = element(root, "Quality", {100, 400}, {200, 30});
    auto& caption = element(object, "Label", {0, 0}, {200, 30}).addComponent<Text>();
    caption.raycastTarget = false;
    auto& dropdown = object.addComponent<Dropdown>();
    dropdown.options = {"Low", "Medium", "High"};
    dropdown.captionText.reset(&caption);
    dropdown.onValueChanged.listeners.push_back(record("quality"));
    frame();
    EXPECT_EQ(caption.text, "Low");

    ASSERT_TRUE(ui->click("Canvas/Quality"));
    frame();
    ASSERT_TRUE(dropdown.isExpanded());
    // Items are numbered from 0 and stacked downwards from the control's lower edge at y = 400,
    // each 30 high: item 0 starts at 370, item 1 at 340 and item 2 at 310.
    const Rect item = runtime.findPath("Canvas/Dropdown List/Item 2")->getComponent<RectTransform>()->canvasRect();
    EXPECT_EQ(item, (Rect{100, 310, 200, 30})) << "the third option, below the control";
    ASSERT_TRUE(ui->click("Canvas/Dropdown List/Item 2"));
    frame();
    EXPECT_FALSE(dropdown.isExpanded());
    // The list is an object of its own directly under the canvas, and closing removes it instead
    // of hiding it.
    EXPECT_EQ(runtime.findPath("Canvas/Dropdown List"), nullptr);
    EXPECT_EQ(caption.text, "High");

    // A tap beside the open list closes it and changes nothing, and so does choosing the
    // option already shown.
    ASSERT_TRUE(ui->click("Canvas/Quality"));
    frame();
    tap({900, 100});
    EXPECT_FALSE(dropdown.isExpanded());
    ASSERT_TRUE(ui->click("Canvas/Quality"));
    frame();
    ASSERT_TRUE(ui->click("Canvas/Dropdown List/Item 2"));
    frame();
    // The log is not cleared in this test, so a single entry shows that neither the tap outside
    // nor choosing option 2 again fired.
    EXPECT_EQ(events, (std::vector<std::string>{"quality 2"}));
}

// A steering wheel hooks its handlers to its event trigger from code at start.
TEST_F(ControlsTest, ListenersAddedFromCodeGetThePointer) {
    GameObject& wheel = element(root, "Wheel", {100, 100}, {300, 300});
    auto& trigger = wheel.addComponent<EventTrigger>();
    // The listeners write here by reference, so it has to outlive the last frame that delivers
    // pointer events.
    std::vector<std::string> seen;
    auto listen = [&](const char* what) {
        // The parameter what is captured by value because it ends when listen returns, whereas
        // seen belongs to the test body.
        return [&seen, what](const PointerEventData& p) { seen.push_back(fmt::format("{} {},{}", what, p.position.x, p.position.y)); };
    };
    trigger.addListener(EventTriggerType::PointerDown, listen("down"));
    trigger.addListener(EventTriggerType::Drag, listen("drag"));
    trigger.addListener(EventTriggerType::PointerUp, listen("up"));
    down({250, 250});
    drag({250, 300});
    // The release is 50 units from the last drag, yet it is reported only as the up, with its own
    // position and no extra drag.
    up({200, 300});
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"down 250,250", "drag 250,300", "up 200,300"}));
}

}  // namespace
}  // namespace bayline::ui::test
