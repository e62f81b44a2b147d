/*
 * Turns input events into single lines of text and back, in the form the header lists. Formatting
 * visits the event variant and writes a kind word followed by that kind's values. Parsing splits
 * the line at blanks, chooses a branch by the kind word and the exact number of words, and
 * converts each word before it builds the event. A refused line comes back as an Error that quotes
 * it. Both directions spell out the same words separately, so a change to one needs the same
 * change in the other.
 */
#include "platform/input/input_event.hpp"

#include <limits>
#include <vector>

#include <fmt/format.h>

#include "platform/core/parse_number.hpp"
#include "platform/core/value.hpp"

namespace bayline::input {
namespace {

// Merges several lambdas into one object whose call operators form a single overload set, so
// std::visit picks the lambda by event type. An event type that no lambda accepts fails to
// compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string_view downUp(bool down) { return down ? "down" : "up"; }

// The words are views into the line and stay valid only as long as its characters do. Only spaces
// and tabs separate, so a carriage return at the end stays part of the last word.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave start equal to i; without this test they would add
        // an empty word and upset the word counts.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

Error bad(std::string_view line, std::string_view what) { return Error{fmt::format("input event \"{}\": {}", line, what)}; }

// Finite only: no device reports infinities or NaN, and the game cannot use them.
std::optional<float> number(std::string_view w) { return parseFiniteNumber<float>(w); }

// A whole number from 0 that an int holds, read as a float like every number of an event.
std::optional<int> count(std::string_view w) {
    const auto f = number(w);
    const auto n = f ? wholeNumberIn(*f, 0, std::numeric_limits<int>::max()) : std::nullopt;
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

// Callers test whether there is a value, not what it is: "up" gives an optional that holds false
// and still counts as present.
std::optional<bool> isDown(std::string_view w) {
    if (w == "down") return true;
    if (w == "up") return false;
    return std::nullopt;
}

}  // namespace

std::string formatInputEvent(const InputEvent& event) {
    return std::visit(
        Overloaded{
            [](const KeyEvent& e) { return fmt::format("key {} {}", keyName(e.key), downUp(e.down)); },
            [](const MouseButtonEvent& e) { return fmt::format("mouse-button {} {}", e.button, downUp(e.down)); },
            [](const PointerEvent& e) {
                const char* phase = e.phase == PointerPhase::Down ? "down" : e.phase == PointerPhase::Move ? "move" : "up";
                return fmt::format("pointer {} {} {} {} {}", phase, e.pointerId, formatFloat(e.position.x),
                                   formatFloat(e.position.y), e.source == PointerSource::Mouse ? "mouse" : "touch");
            },
            [](const ScrollEvent& e) { return fmt::format("scroll {} {}", formatFloat(e.notches.x), formatFloat(e.notches.y)); },
            [](const PadButtonEvent& e) {
                return fmt::format("pad-button {} {}", nameOf(kGamepadButtonNames, e.button), downUp(e.down));
            },
            [](const PadAxisEvent& e) { return fmt::format("pad-axis {} {}", nameOf(kGamepadAxisNames, e.axis), formatFloat(e.value)); },
            [](const SensorEvent& e) {
                // An explicit std::string, because both returns of this lambda, and all the
                // lambdas of the visit, must have the same type.
                if (!e.reading) return std::string("sensor none");
                return fmt::format("sensor {} {} {}", formatFloat(e.reading->x), formatFloat(e.reading->y), formatFloat(e.reading->z));
            },
        },
        event);
}

Result<InputEvent> parseInputEvent(std::string_view line) {
    const auto w = words(line);
    if (w.empty()) return bad(line, "empty");
    const std::string_view kind = w[0];
    // The count includes the kind word and must match exactly. "key R" has two words instead of
    // three, so it skips its branch and ends at the general error on the last line.
    auto want = [&](std::size_t n) { return w.size() == n; };

    if (kind == "key" && want(3)) {
        const auto key = keyFromName(w[1]);
        const auto down = isDown(w[2]);
        // With both words wrong, the key is the one reported. The optionals are dereferenced only
        // after both checks.
        if (!key) return bad(line, fmt::format("unknown key \"{}\"", w[1]));
        if (!down) return bad(line, "expected down or up");
        return InputEvent{KeyEvent{*key, *down}};
    }
    if (kind == "mouse-button" && want(3)) {
        const auto button = count(w[1]);
        const auto down = isDown(w[2]);
        // Button 0 is refused because the primary button travels as a pointer event.
        if (!button || *button < 1 || *button > 2) return bad(line, "expected mouse button 1 or 2");
        if (!down) return bad(line, "expected down or up");
        return InputEvent{MouseButtonEvent{*button, *down}};
    }
    if (kind == "pointer" && want(6)) {
        PointerEvent e;
        if (w[1] == "down") e.phase = PointerPhase::Down;
        else if (w[1] == "move") e.phase = PointerPhase::Move;
        else if (w[1] == "up") e.phase = PointerPhase::Up;
        else return bad(line, "expected down, move or up");
        const auto id = count(w[2]);
        const auto x = number(w[3]);
        const auto y = number(w[4]);
        if (!id) return bad(line, "expected a pointer id 0, 1, ...");
        if (!x || !y) return bad(line, "expected a position x y");
        if (w[5] != "mouse" && w[5] != "touch") return bad(line, "expected mouse or touch");
        e.pointerId = *id;
        e.position = {*x, *y};
        e.source = w[5] == "mouse" ? PointerSource::Mouse : PointerSource::Touch;
        return InputEvent{e};
    }
    if (kind == "scroll" && want(3)) {
        const auto x = number(w[1]);
        const auto y = number(w[2]);
        if (!x || !y) return bad(line, "expected notches x y");
        return InputEvent{ScrollEvent{{*x, *y}}};
    }
    if (kind == "pad-button" && want(3)) {
        const auto button = fromName(kGamepadButtonNames, w[1]);
        const auto down = isDown(w[2]);
        if (!button) return bad(line, fmt::format("unknown pad button \"{}\"", w[1]));
        if (!down) return bad(line, "expected down or up");
        return InputEvent{PadButtonEvent{*button, *down}};
    }
    if (kind == "pad-axis" && want(3)) {
        const auto axis = fromName(kGamepadAxisNames, w[1]);
        const auto value = number(w[2]);
        if (!axis) return bad(line, fmt::format("unknown pad axis \"{}\"", w[1]));
        if (!value) return bad(line, "expected an axis value");
        return InputEvent{PadAxisEvent{*axis, *value}};
    }
    // Two words mean no sensor, and the default event already has an empty reading; a reading
    // takes four words. "sensor off" matches neither branch.
    if (kind == "sensor" && want(2) && w[1] == "none") return InputEvent{SensorEvent{}};
    if (kind == "sensor" && want(4)) {
        const auto x = number(w[1]);
        const auto y = number(w[2]);
        const auto z = number(w[3]);
        if (!x || !y || !z) return bad(line, "expected an acceleration x y z");
        return InputEvent{SensorEvent{glm::vec3(*x, *y, *z)}};
    }
    return bad(line, "expected key, mouse-button, pointer, scroll, pad-button, pad-axis or sensor with its values");
}

}  // namespace bayline::input
