// The console's input commands: keys, pointers and clicks reach the game through the
// same input and UI services a player's keyboard, mouse and fingers use; `rect` tells
// where a UI object is, for drivers that press it from outside.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "platform/app/console.hpp"
#include "platform/core/parse_number.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/input/key.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::app {
namespace {
constexpr long kMaxPointerId = std::numeric_limits<int>::max();

// Pointer coordinates are read by std::stof's rules, as they always have been: unlike
// parseNumber these take a leading '+' or blanks and hex ("0x1p4"), and refuse a value that underflows.
std::optional<float> parseCoordinate(const std::string& text) {
    try {
        std::size_t used = 0;
        const float f = std::stof(text, &used);
        if (used != text.size() || !std::isfinite(f)) return std::nullopt;
        return f;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
}  // namespace

void Console::registerInputCommands() {
    addCommand("key", [this](const std::vector<std::string>& a) -> Result<Value> {
        if (a.size() < 2) return Error{"expected: key down|up|tap NAME"};
        auto* in = runtime_.service<input::Input>();
        if (!in) return Error{"no input service"};
        const auto key = input::keyFromName(a[1]);
        if (!key) return Error{fmt::format("unknown key \"{}\"", a[1])};
        if (a[0] == "down" || a[0] == "up") {
            in->setKeyState(*key, a[0] == "down");
        } else if (a[0] == "tap") {
            in->setKeyState(*key, true);
            frames(1);
            in->setKeyState(*key, false);
            frames(1);
        } else {
            return Error{fmt::format("key needs down, up or tap, not \"{}\"", a[0])};
        }
        return Value();
    }, false);

    addCommand("pointer", [this](const std::vector<std::string>& a) -> Result<Value> {
        if (a.size() < 3) return Error{"expected: pointer down|drag|up X Y [ID]"};
        input::PointerPhase phase{};
        if (a[0] == "down") phase = input::PointerPhase::Down;
        else if (a[0] == "drag") phase = input::PointerPhase::Move;
        else if (a[0] == "up") phase = input::PointerPhase::Up;
        else return Error{fmt::format("pointer needs down, drag or up, not \"{}\"", a[0])};
        const auto x = parseCoordinate(a[1]);
        const auto y = parseCoordinate(a[2]);
        if (!x || !y) return Error{"pointer needs numbers X Y"};
        int id = 0;
        if (a.size() > 3) {
            const auto parsed = parseWholeNumber(a[3], 0, kMaxPointerId);
            if (!parsed) return Error{"pointer ID must be a whole number >= 0"};
            id = static_cast<int>(*parsed);
        }
        auto* uiSystem = runtime_.service<ui::UiSystem>();
        if (!uiSystem) return Error{"no UI service"};
        if (auto r = uiSystem->queuePointer(phase, {*x, *y}, id); !r) return Error{r.error()};
        return Value();
    }, false);

    addCommand("click", [this](const std::vector<std::string>& a) -> Result<Value> {
        if (a.empty()) return Error{"expected: click PATH"};
        auto* uiSystem = runtime_.service<ui::UiSystem>();
        if (!uiSystem) return Error{"no UI service"};
        GameObject* o = runtime_.findPath(a[0]);
        if (!o) return Error{fmt::format("no object \"{}\"", a[0])};
        if (auto r = uiSystem->clickCentre(*o); !r) return Error{r.error()};
        frames(1);   // the press and release are routed in this frame's UI phase
        return Value();
    }, false);

    // Where a UI object is on the screen, so a driver outside the game (a browser test)
    // can press it with a real mouse or finger.
    addCommand("rect", [this](const std::vector<std::string>& a) -> Result<Value> {
        if (a.empty()) return Error{"expected: rect PATH"};
        GameObject* o = runtime_.findPath(a[0]);
        if (!o) return Error{fmt::format("no object \"{}\"", a[0])};
        const auto* rt = o->getComponent<ui::RectTransform>();
        if (!rt) return Error{fmt::format("\"{}\" has no RectTransform", a[0])};
        if (!rt->layout().canvas) return Error{fmt::format("\"{}\" is under no Canvas", a[0])};
        const ui::Rect r = rt->screenRect();
        return Value(Value::Object{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
    }, true);
}

}  // namespace bayline::app
