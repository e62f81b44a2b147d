/*
 * Checks which object a pointer reaches and which control then acts on it, from plain hit tests up
 * to a scene loaded from a file. Hit tests ask the UI system directly, while button and scene
 * tests feed in pointer input, run a frame and look at click counts, tints or the probe's notes.
 * The object pressed keeps its pointer until release, and a hit on a child such as a label can be
 * handled by the control above it.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.hpp"
#include "support/log_guard.hpp"
#include "ui_test_support.hpp"

namespace bayline::ui::test {
namespace {

// Turns a miss, which raycast reports as null, into text, so hits and misses compare alike.
std::string nameAt(UiSystem& ui, glm::vec2 p) {
    GameObject* hit = ui.raycast(p);
    return hit ? hit->name : "(nothing)";
}

TEST_F(UiTest, HitTestingFindsTheTopmostRaycastTarget) {
    // The overlay comes first in the hierarchy but sorts above the main canvas.
    GameObject& overlay = canvas("Overlay", 1);
    GameObject& main = canvas("Main", 0);
    element(main, "Back", {0, 0}, {400, 400});
    GameObject& front = element(main, "Front", {100, 100}, {200, 200});
    GameObject& child = element(front, "Child", {50, 50}, {50, 50});
    // Popup covers 300..400 both ways, where only Back lies beneath it, as Front ends at 300.
    GameObject& popup = element(overlay, "Popup", {300, 300}, {100, 100});

    EXPECT_EQ(nameAt(*ui, {50, 50}), "Back");
    EXPECT_EQ(nameAt(*ui, {120, 120}), "Front") << "a later sibling lies over an earlier one";
    EXPECT_EQ(nameAt(*ui, {160, 160}), "Child") << "a child lies over its parent";
    EXPECT_EQ(nameAt(*ui, {350, 350}), "Popup") << "a higher canvas sorting order wins";
    EXPECT_EQ(nameAt(*ui, {1000, 600}), "(nothing)");
    // Draw order runs from back to front, so of two overlapping raycast targets the later one in
    // this list takes the hit.
    std::vector<std::string> order;
    for (Graphic* g : ui->graphicsInDrawOrder()) order.push_back(g->gameObject().name);
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Front", "Child", "Popup"}));

    // These changes add up, each uncovering the next layer: at (160, 160) the hit goes from Child
    // to Front to Back.
    popup.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(nameAt(*ui, {350, 350}), "Back") << "a graphic that is no raycast target lets pointers through";
    child.setActive(false);
    EXPECT_EQ(nameAt(*ui, {160, 160}), "Front") << "inactive objects take nothing";
    front.getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(nameAt(*ui, {160, 160}), "Back") << "nor do disabled graphics";
    main.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(nameAt(*ui, {50, 50}), "(nothing)") << "a disabled canvas hides everything on it";
}

// Sets up one button covering x 100..300 and y 100..200, with a listener that counts clicks. The
// closing frame lets the button settle before a test sends input.
class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        GameObject& root = canvas();
        buttonObject = &element(root, "Button", {100, 100}, {200, 100});
        button = &buttonObject->addComponent<Button>();
        button->onClick.listeners.push_back([this](const Value&) { ++clicks; });
        frame();
    }
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, AClickNeedsPressAndReleaseOnTheButton) {
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
    down({150, 150});
    up({600, 600});
    frame();
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    down({600, 600});
    up({150, 150});
    frame();
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";
    down({150, 150});
    drag({600, 150});
    drag({160, 150});
    up({160, 150});
    frame();
    EXPECT_EQ(clicks, 2) << "left and came back before the release";
}

TEST_F(ButtonTest, TheDesktopMouseClicksToo) {
    input->setMousePosition({150, 150});
    frame();
    input->setMouseButton(0, true);
    frame();
    EXPECT_EQ(buttonObject->getComponent<Image>()->tint(), button->pressedColor);
    // These four calls fall within one frame, so they must be handled in order, each with the
    // position of its time. If only the final position counted, the release would land at (600,
    // 600) and clicks would stay 0.
    input->setMouseButton(0, false);
    input->setMousePosition({600, 600});
    input->setMouseButton(0, true);
    input->setMouseButton(0, false);
    frame();
    EXPECT_EQ(clicks, 1) << "released on the button, then a click elsewhere";
}

// The pressed tint needs both a held pointer and that pointer being over the button, so dragging
// out and back switches it off and on without a release.
TEST_F(ButtonTest, PressedAndDisabledLooksTintTheTargetGraphic) {
    const Image* image = buttonObject->getComponent<Image>();
    EXPECT_EQ(image->tint(), button->normalColor);
    down({150, 150});
    frame();
    EXPECT_EQ(image->tint(), button->pressedColor);
    drag({600, 150});
    frame();
    EXPECT_EQ(image->tint(), button->normalColor) << "the pointer left the button";
    drag({150, 150});
    frame();
    EXPECT_EQ(image->tint(), button->pressedColor);
    up({150, 150});
    frame();
    EXPECT_EQ(image->tint(), button->normalColor);
    button->interactable = false;
    frame();
    EXPECT_EQ(image->tint(), button->disabledColor);
    const Color drawn = image->drawnColor();
    EXPECT_FLOAT_EQ(drawn.a, button->disabledColor.a);
}

TEST_F(ButtonTest, ANonInteractableOrCoveredButtonIgnoresClicks) {
    button->interactable = false;
    // A true result says only that the path led to a place to tap, not that a control responded.
    // The click count shows that.
    ASSERT_TRUE(ui->click("Canvas/Button"));
    frame();
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    // A panel over the button takes the tap, even with nothing to do with it.
    GameObject& cover = element(*runtime.findPath("Canvas"), "Cover", {0, 0}, {1280, 720});
    // The cover was added after the button, so it lies on top and takes the tap aimed at the
    // button's centre.
    ASSERT_TRUE(ui->click("Canvas/Button"));
    frame();
    EXPECT_EQ(clicks, 0);
    cover.setActive(false);
    ASSERT_TRUE(ui->click("Canvas/Button"));
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickingByPathNamesWhatIsMissing) {
    runtime.createObject("Loose").addComponent<RectTransform>();
    runtime.createObject("Plain", runtime.findPath("Canvas"));
    struct Case {
        const char* path;
        const char* mentions;
    };
    // The cases fail at successive needs of a click by path: an object, a rectangle on it, and a
    // canvas above it.
    for (const Case& c : {Case{"Canvas/Nothing", "no object"}, Case{"Canvas/Plain", "no RectTransform"},
                          Case{"Loose", "under no Canvas"}}) {
        auto r = ui->click(c.path);
        ASSERT_FALSE(r) << c.path;
        EXPECT_NE(r.error().find(c.mentions), std::string::npos) << r.error();
    }
}

class SceneControls : public UiTest {
protected:
    SceneControls() {
        // The fixture scene supplies the wheel, pedal, buttons and the probe whose notes these
        // tests read.
        auto r = runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/ui/controls.json", "Controls", 0);
        EXPECT_TRUE(r) << r.error();
        probe = runtime.findPath("Probe")->getComponent<Probe>();
        frame();
    }
    // Empties the notes while returning them, so a check sees only what happened since the
    // previous one.
    std::vector<std::string> takeNotes() { return std::exchange(probe->notes, {}); }
    Probe* probe = nullptr;
};

// One thumb steers while the other holds the pedal: each finger keeps the control it
// pressed through its drags and its release, wherever it moves.
TEST_F(SceneControls, EachFingerKeepsTheControlItPressed) {
    down({200, 200}, 0);
    down({1100, 200}, 1);
    frame();
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"wheel down #0 200,200", "pedal down #1 1100,200"}));
    drag({260, 200}, 0);
    drag({1100, 250}, 0);   // over the pedal
    frame();
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"wheel drag #0 260,200", "wheel drag #0 1100,250"}));
    // The release is over the pedal but still goes to the wheel, which finger 0 pressed.
    up({1100, 250}, 0);
    frame();
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"wheel up #0 1100,250"})) << "the pedal is still held";
    up({1100, 200}, 1);
    frame();
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"pedal up #1 1100,200"}));
}

TEST_F(SceneControls, DragsBeginPastTheThreshold) {
    down({200, 200});
    // The distance from the press is sqrt(5 * 5 + 3 * 3), about 5.8 pixels.
    drag({205, 203});
    frame();
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"wheel down #0 200,200"})) << "6 pixels is no drag yet";
    drag({212, 200});
    // Only one pixel further, yet reported: the threshold applies to the start of a drag, not to
    // its later moves.
    drag({213, 200});
    up({213, 200});
    frame();
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"wheel drag #0 212,200", "wheel drag #0 213,200", "wheel up #0 213,200"}));
}

TEST_F(SceneControls, PointersScaleWithTheScreen) {
    ui->setScreenSize({2400, 1080});
    down({200, 200});   // reference units: 300,300 on this screen, on the wheel
    up({200, 200});
    frame();
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"wheel down #0 300,300", "wheel up #0 300,300"}));
    // The pedal keeps to the right edge: 100 to 250 units from it.
    ASSERT_TRUE(ui->click("Canvas/Pedal"));
    frame();
    const std::vector<std::string> notes = takeNotes();
    ASSERT_EQ(notes.size(), 2u);
    // The canvas is 2400 / 1.5 = 1600 units wide and the pedal's centre is 175 units from the
    // right, so x = (1600 - 175) * 1.5 = 2137.5. The height follows as 225 * 1.5 = 337.5.
    EXPECT_EQ(notes[0], "pedal down #0 2137.5,337.5");
}

TEST_F(SceneControls, BoundButtonsAndTogglesFireThroughTheirLabels) {
    // The label covers the whole pause button and passes its tap on.
    ASSERT_TRUE(ui->click("Canvas/Pause"));
    frame();
    // The topmost hit is the label, so the pause note below proves that the tap was passed up to
    // the button.
    EXPECT_EQ(ui->raycast(ui->referenceToScreen({1220, 660}))->name, "Label");
    ASSERT_TRUE(ui->click("Canvas/Sound"));
    frame();
    // The toggle hands its new value to the bound operation, so true means it was off in the
    // scene.
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"pause #0 1220,660", "bool true"}));
}

}  // namespace
}  // namespace bayline::ui::test
