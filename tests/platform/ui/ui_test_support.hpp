#pragma once
// A headless runtime with the UI and input services, and helpers to build canvases and
// drive pointers in reference canvas units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/register.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::ui::test {

// Notes what bound operations receive, with the pointer being delivered when there is one.
class Probe final : public Component {
public:
    std::vector<std::string> notes;
    void note(const std::string& what) {
        const PointerEventData* p = runtime().service<UiSystem>()->currentPointer();
        notes.push_back(p ? fmt::format("{} #{} {},{}", what, p->pointerId, p->position.x, p->position.y) : what);
    }
    void onBool(bool v) { notes.push_back(fmt::format("bool {}", v)); }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() : runtime(RuntimeSettings{}) {
        installUi(runtime);
        ui = runtime.service<UiSystem>();
        input = runtime.service<input::Input>();
        runtime.registry().add<Probe>("Probe").op("note", &Probe::note).op("onBool", &Probe::onBool);
    }

    void frame() { runtime.frame(1.0f / 60.0f); }

    GameObject& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& o = runtime.createObject(name);
        o.addComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // An element whose lower-left corner sits at `at` from its parent's lower-left corner.
    RectTransform& rect(GameObject& o, glm::vec2 at, glm::vec2 size) {
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return rt;
    }
    // An image element, as most UI objects are.
    GameObject& element(GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = runtime.createObject(name, &parent);
        rect(o, at, size);
        o.addComponent<Image>();
        return o;
    }

    // Pointers in reference canvas units, routed in the next frame.
    void pointer(input::PointerPhase phase, glm::vec2 at, int id = 0) { ASSERT_TRUE(ui->queuePointer(phase, at, id)); }
    void down(glm::vec2 at, int id = 0) { pointer(input::PointerPhase::Down, at, id); }
    void drag(glm::vec2 at, int id = 0) { pointer(input::PointerPhase::Move, at, id); }
    void up(glm::vec2 at, int id = 0) { pointer(input::PointerPhase::Up, at, id); }
    void tap(glm::vec2 at, int id = 0) {
        down(at, id);
        up(at, id);
        frame();
    }

    Runtime runtime;
    UiSystem* ui = nullptr;
    input::Input* input = nullptr;
};

}  // namespace bayline::ui::test
