/*
 * Turns text lines into commands run against the Runtime and writes one JSON object per command to
 * the output stream. execute() splits a line into words, looks the first one up in the command
 * table and passes the rest to its handler, whose Result becomes the value, ok or error part of
 * the answer. The table is filled in the constructor, built-in commands first and then those of
 * the game's ConsoleCommands service. Handlers that need the game to move on run frames themselves
 * through the supplied callback, so such a command answers after its frames have run. A failed
 * command is counted and reported, and later lines can still run.
 */
#include "platform/app/console.hpp"

#include <cmath>
#include <iostream>
#include <limits>

#include <fmt/format.h>

#include "platform/core/console_commands.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/log.hpp"
#include "platform/core/parse_number.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/renderer.hpp"

namespace bayline::app {
namespace {
constexpr long kIntMax = std::numeric_limits<int>::max();
constexpr long kMaxIndex = kIntMax;
constexpr long kMaxFrames = 1'000'000'000;   // about six months of frames at 60 a second

// Console values: JSON when the words read as JSON, several numbers as an array,
// anything else as text.
Value parseValueWords(const std::vector<std::string>& words) {
    // No words give a null value rather than an empty text.
    if (words.empty()) return Value();
    if (words.size() > 1) {
        Value::Array numbers;
        for (const auto& w : words) {
            // The first word that is not a number ends the array attempt, and all the words are
            // then read again as one text. So `1 2 3` gives an array of three numbers, while `[1,
            // 2, 3]` fails at "[1,", is joined again and parses as a JSON array.
            auto n = parseNumber<double>(w);
            if (!n) {
                std::string joined;
                // Words are joined by one space, so wider gaps between unquoted words are not
                // kept.
                for (const auto& x : words) joined += (joined.empty() ? "" : " ") + x;
                auto parsed = parseJson(joined);
                return parsed ? parsed.value() : Value(joined);
            }
            numbers.emplace_back(*n);
        }
        return Value(std::move(numbers));
    }
    auto parsed = parseJson(words[0]);
    // A single word that parses as a JSON object stays text, so `{}` gives the text "{}"; numbers,
    // booleans, null and arrays take their JSON type.
    if (parsed && !parsed->isObject()) return parsed.value();
    return Value(words[0]);
}

// The parts of COMPONENT[INDEX].NAME. "Light[1].range" gives type "Light", index 1 and member
// "range"; without brackets the index stays 0, the first component of that type.
struct MemberPath {
    std::string type;
    int index = 0;
    std::string member;
};

Result<MemberPath> parseMemberPath(const std::string& text) {
    // The split is at the first dot, so a member may contain further dots but a component type may
    // not.
    const auto dot = text.find('.');
    // A missing dot, nothing before it or nothing after it is refused, so both parts are non-empty
    // below.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        return Error{fmt::format("expected COMPONENT.NAME, got \"{}\"", text)};
    MemberPath target;
    target.type = text.substr(0, dot);
    target.member = text.substr(dot + 1);
    if (auto open = target.type.find('['); open != std::string::npos && target.type.back() == ']') {
        // The digits lie between the brackets: for "Light[1]" the size is 8 and the bracket is at
        // 5, so 8 - 5 - 2 leaves one character. The range limit makes the cast to int below exact.
        auto n = parseWholeNumber(std::string_view(target.type).substr(open + 1, target.type.size() - open - 2), 0, kMaxIndex);
        if (!n) return Error{fmt::format("bad component index in \"{}\"", text)};
        target.index = static_cast<int>(*n);
        // The type is cut last, because the index was read from its bracketed form.
        target.type = target.type.substr(0, open);
    }
    return target;
}

Value vec3Value(const glm::vec3& v) { return Codec<glm::vec3>::write(v); }

}  // namespace

// Walks the line once with two states, inside and outside quotes. Quotes do not end a word, so
// `a"b c"d` is the single word "ab cd". A quote left open takes the rest of the line into the last
// word.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    // `any` records that the current word had quotes, which is how `""` yields an empty word
    // instead of nothing.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Only a backslash directly before a quote is an escape, and only inside quotes; other
            // backslashes are kept as they are.
            if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') current += line[++i];
            else if (c == '"') quoted = false;
            else current += c;
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (any || !current.empty()) words.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before the next word
            // starts.
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.empty()) words.push_back(std::move(current));
    return words;
}

Console::Console(Runtime& runtime, std::ostream& out, std::function<void()> runFrame)
    : runtime_(runtime), out_(out), runFrame_(std::move(runFrame)) {
    registerBuiltins();
    // The game's commands come after the built-in ones, so a game command with the same name
    // replaces the built-in.
    if (const auto* game = runtime_.service<ConsoleCommands>())
        for (const auto& c : game->commands()) addCommand(c.name, c.handler, c.isQuery);
}

// Names are unique in the table: adding an existing name replaces its handler and kind in place
// and keeps its position.
void Console::addCommand(std::string name, Handler handler, bool isQuery) {
    for (auto& [n, c] : commands_)
        if (n == name) {
            c = Command{std::move(handler), isQuery};
            return;
        }
    commands_.emplace_back(std::move(name), Command{std::move(handler), isQuery});
}

// A quit request is checked before each frame, so fewer than n frames may run, and none once the
// game has asked to quit.
void Console::frames(long n) {
    for (long i = 0; i < n && !runtime_.quitRequested(); ++i) runFrame_();
}

void Console::execute(std::string_view rawLine, int lineNumber) {
    std::string_view line = rawLine;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // Comments are recognised after leading blanks are removed, so an indented # line is skipped
    // too.
    if (line.empty() || line.front() == '#') return;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    auto words = splitWords(line);
    // A line holding just a carriage return passes the check above and is trimmed to nothing, so
    // it ends here without an answer.
    if (words.empty()) return;
    // The name is copied because the next line erases its word, leaving the handler only the
    // arguments.
    const std::string name = words.front();
    words.erase(words.begin());

    Value::Object answer;
    answer.emplace_back("line", Value(lineNumber));
    // This points into commands_, so a handler must not add commands while it runs: growing the
    // vector would move the entry being executed.
    const Command* command = nullptr;
    for (auto& [n, c] : commands_)
        if (n == name) command = &c;
    // The result starts as the unknown-command error and is overwritten only when a handler runs.
    Result<Value> result = Error{fmt::format("unknown command \"{}\"", name)};
    if (command) {
        // A standard exception from a handler becomes this command's error answer, so it does not
        // end the whole script.
        try {
            result = command->handler(words);
        } catch (const std::exception& e) {
            result = Error{fmt::format("{} failed: {}", name, e.what())};
        }
    }
    if (result) {
        answer.emplace_back("cmd", Value(name));
        // A value in the result means a handler ran, so command is not null here. Queries return
        // their value, even a null one; for other commands the handler's value is dropped and the
        // answer is ok.
        if (command->isQuery) answer.emplace_back("value", std::move(result).value());
        else answer.emplace_back("ok", Value(true));
    } else {
        ++failures_;
        answer.emplace_back("cmd", Value(name));
        answer.emplace_back("error", Value(result.error()));
    }
    out_ << Value(std::move(answer)).toJson() << '\n';
    // Flushed after each answer, so a driver reading through a pipe can wait for it before sending
    // the next line.
    out_.flush();
}

// The helper lambdas below are locals of this function, so handlers capture them by value; a
// reference would dangle once registration returns.
void Console::registerBuiltins() {
    // Checks only the lower limit: extra words pass, and a handler that does not read them ignores
    // them.
    auto need = [](const std::vector<std::string>& a, std::size_t n, const char* form) -> Result<void> {
        if (a.size() < n) return Error{fmt::format("expected: {}", form)};
        return {};
    };
    auto object = [this](const std::string& path) -> Result<GameObject*> {
        GameObject* o = runtime_.findPath(path);
        if (!o) return Error{fmt::format("no object \"{}\"", path)};
        return o;
    };
    auto component = [](GameObject& o, const MemberPath& target) -> Result<Component*> {
        Component* c = findComponentByType(o, target.type, target.index);
        if (!c) {
            // The registry is asked only after the lookup failed, to tell a type that does not
            // exist from one this object lacks. Index 0 is left out of the message, so it reads
            // "has no Light" or "has no Light[1]".
            if (!o.runtime().registry().find(target.type)) return Error{fmt::format("unknown component type \"{}\"", target.type)};
            return Error{fmt::format("\"{}\" has no {}{}", o.path(), target.type,
                                     target.index ? fmt::format("[{}]", target.index) : std::string())};
        }
        return c;
    };

    addCommand("load", [this, need](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 1, "load INDEX|NAME"); !r) return Error{r.error()};
        auto index = runtime_.buildIndexOf(a[0]);
        if (!index) return Error{fmt::format("no scene \"{}\" in the build", a[0])};
        // loadScene only asks for the scene, so the count is compared after a frame: if it was 3
        // and is still 3, the scene did not activate and the command fails.
        const long before = runtime_.sceneLoadCount();
        if (auto r = runtime_.loadScene(*index); !r) return Error{r.error()};
        // Activation happens at the end of this frame; then the new scene's first frame.
        runFrame_();
        if (runtime_.sceneLoadCount() == before) return Error{fmt::format("scene \"{}\" did not activate", a[0])};
        runFrame_();
        return Value();
    }, false);

    addCommand("frames", [this, need](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 1, "frames N"); !r) return Error{r.error()};
        auto n = parseWholeNumber(a[0], 0, kMaxFrames);
        if (!n) return Error{"frames needs a whole number of frames"};
        // Zero is accepted and runs nothing. The answer is ok even if a quit request cut the run
        // short.
        frames(*n);
        return Value();
    }, false);

    addCommand("seconds", [this, need](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 1, "seconds S"); !r) return Error{r.error()};
        // Bounded like a frame count: rounding inf, nan or 1e300 frames to a long is undefined.
        auto s = parseFiniteNumber<double>(a[0]);
        if (!s || *s < 0 || *s * 60.0 > static_cast<double>(kMaxFrames)) return Error{"seconds needs a non-negative number"};
        // Rounds to the nearest frame at 60 a second: 0.5 gives 30 frames, 0.01 (0.6 of a frame)
        // gives one and 0.008 (0.48) gives none.
        frames(std::lround(*s * 60.0));
        return Value();
    }, false);

    // Resolves object, member path, component and operation in that order and answers with the
    // first failure, so nothing is called until all four are found.
    addCommand("call", [this, need, object, component](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 2, "call PATH COMPONENT.OPERATION [ARG]"); !r) return Error{r.error()};
        auto o = object(a[0]);
        if (!o) return Error{o.error()};
        auto target = parseMemberPath(a[1]);
        if (!target) return Error{target.error()};
        auto c = component(*o.value(), target.value());
        if (!c) return Error{c.error()};
        const ComponentType* type = runtime_.registry().typeOf(*c.value());
        const OperationInfo* op = type ? type->findOperation(target->member) : nullptr;
        if (!op) return Error{fmt::format("{} has no operation \"{}\"", target->type, target->member)};
        FieldContext ctx(runtime_);
        std::optional<Value> arg;
        // With no argument words the operation gets a null pointer, which differs from a pointer
        // to a null value.
        if (a.size() > 2) arg = parseValueWords({a.begin() + 2, a.end()});
        if (auto e = op->call(*c.value(), arg ? &*arg : nullptr, ctx)) return Error{*e};
        return Value();
    }, false);

    // The codes returned here (0 int, 1 float, 2 string) are what set-pref and get-pref branch on;
    // a new type needs a branch in both.
    auto prefType = [](const std::string& t) -> Result<int> {
        if (t == "int") return 0;
        if (t == "float") return 1;
        if (t == "string") return 2;
        return Error{fmt::format("expected int, float or string, got \"{}\"", t)};
    };
    addCommand("set-pref", [this, need, prefType](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 3, "set-pref int|float|string KEY VALUE"); !r) return Error{r.error()};
        auto type = prefType(a[0]);
        if (!type) return Error{type.error()};
        PrefStore& store = runtime_.prefs();
        // Strings are handled before number parsing and take all the remaining words, so `set-pref
        // string name Ann Lee` stores "Ann Lee". Numbers read just the first value word.
        if (type.value() == 2) {
            std::string text;
            for (std::size_t i = 2; i < a.size(); ++i) text += (i > 2 ? " " : "") + a[i];
            store.setString(a[1], text);
            return Value();
        }
        auto n = parseNumber<double>(a[2]);
        if (!n) return Error{fmt::format("\"{}\" is not a number", a[2])};
        if (type.value() == 0) {
            // From -2147483647: -2147483648 has always been refused here.
            const auto whole = wholeNumberIn(*n, -kIntMax, kIntMax);
            if (!whole) return Error{fmt::format("\"{}\" is not a 32-bit integer", a[2])};
            store.setInt(a[1], static_cast<std::int32_t>(*whole));
        } else {
            // A double beyond float's range has no float to be cast to.
            if (std::isfinite(*n) && std::fabs(*n) > static_cast<double>(std::numeric_limits<float>::max()))
                return Error{fmt::format("\"{}\" is beyond a 32-bit float", a[2])};
            store.setFloat(a[1], static_cast<float>(*n));
        }
        return Value();
    }, false);

    addCommand("get-pref", [this, need, prefType](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 2, "get-pref int|float|string KEY"); !r) return Error{r.error()};
        auto type = prefType(a[0]);
        if (!type) return Error{type.error()};
        const PrefStore& store = runtime_.prefs();
        if (type.value() == 0) return Value(static_cast<int>(store.getInt(a[1])));
        if (type.value() == 1) return Value(store.getFloat(a[1]));
        return Value(store.getString(a[1]));
    }, true);

    addCommand("get", [this, need, object, component](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 2, "get PATH active|text|COMPONENT.FIELD"); !r) return Error{r.error()};
        auto o = object(a[0]);
        if (!o) return Error{o.error()};
        GameObject& obj = *o.value();
        // The plain names are tested before parseMemberPath, which would refuse them for having no
        // dot.
        if (a[1] == "active") return Value(obj.activeInHierarchy());
        if (a[1] == "activeSelf") return Value(obj.activeSelf());
        if (a[1] == "tag") return Value(obj.tag);
        if (a[1] == "text") {
            // `text` is a shortcut to the `text` field of the object's first Text component, read
            // through the registry like other fields.
            Component* text = findComponentByType(obj, "Text", 0);
            const ComponentType* type = text ? runtime_.registry().typeOf(*text) : nullptr;
            const auto* field = type ? type->findField("text") : nullptr;
            if (!field) return Error{fmt::format("\"{}\" has no Text component", a[0])};
            return field->get(*text);
        }
        auto target = parseMemberPath(a[1]);
        if (!target) return Error{target.error()};
        // Transform is answered here by hand, before the general component lookup, so a new
        // Transform member has to be added to this list and to the one in `set`.
        if (target->type == "Transform") {
            const Transform& t = obj.transform();
            if (target->member == "position") return vec3Value(t.position());
            if (target->member == "rotation" || target->member == "eulerAngles") return vec3Value(t.eulerAngles());
            if (target->member == "localScale") return vec3Value(t.localScale);
            if (target->member == "localPosition") return vec3Value(t.localPosition);
            // The local rotation is given as Euler angles, not as four quaternion numbers, and
            // `set` converts three angles back.
            if (target->member == "localRotation") return vec3Value(eulerFromQuat(t.localRotation));
            return Error{fmt::format("Transform has no field \"{}\"", target->member)};
        }
        auto c = component(obj, target.value());
        if (!c) return Error{c.error()};
        const ComponentType* type = runtime_.registry().typeOf(*c.value());
        // `enabled` belongs to the component itself, so it is answered before the type's
        // registered fields are searched.
        if (target->member == "enabled") return Value(c.value()->enabled());
        const auto* field = type ? type->findField(target->member) : nullptr;
        if (!field) return Error{fmt::format("{} has no field \"{}\"", target->type, target->member)};
        return field->get(*c.value());
    }, true);

    addCommand("set", [this, need, object, component](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 3, "set PATH COMPONENT.FIELD VALUE..."); !r) return Error{r.error()};
        auto o = object(a[0]);
        if (!o) return Error{o.error()};
        GameObject& obj = *o.value();
        // All the words after the member make up one value, so `set PATH Transform.position 1 2 3`
        // passes an array of three numbers.
        const Value value = parseValueWords({a.begin() + 2, a.end()});
        FieldContext ctx(runtime_);
        if (a[1] == "active") {
            bool active = false;
            // The value is decoded into a local first, so a wrong one leaves the object unchanged.
            if (auto e = Codec<bool>::read(active, value, ctx, JsonPath())) return Error{"active takes true or false"};
            obj.setActive(active);
            return Value();
        }
        auto target = parseMemberPath(a[1]);
        if (!target) return Error{target.error()};
        if (target->type == "Transform") {
            Transform& t = obj.transform();
            glm::vec3 v{0.0f};
            // The vector is decoded before the member name is checked, so a bad value is reported
            // ahead of an unknown Transform field.
            if (auto e = Codec<glm::vec3>::read(v, value, ctx, JsonPath())) return Error{"expected three numbers"};
            if (target->member == "position") t.setPosition(v);
            else if (target->member == "rotation" || target->member == "eulerAngles") t.setEulerAngles(v);
            else if (target->member == "localScale") t.localScale = v;
            else if (target->member == "localPosition") t.localPosition = v;
            else if (target->member == "localRotation") t.localRotation = quatFromEuler(v);
            else return Error{fmt::format("Transform has no field \"{}\"", target->member)};
            return Value();
        }
        auto c = component(obj, target.value());
        if (!c) return Error{c.error()};
        if (target->member == "enabled") {
            bool enabled = false;
            if (auto e = Codec<bool>::read(enabled, value, ctx, JsonPath())) return Error{"enabled takes true or false"};
            c.value()->setEnabled(enabled);
            return Value();
        }
        const ComponentType* type = runtime_.registry().typeOf(*c.value());
        const auto* field = type ? type->findField(target->member) : nullptr;
        if (!field) return Error{fmt::format("{} has no field \"{}\"", target->type, target->member)};
        if (auto e = field->set(*c.value(), value, ctx, JsonPath().key(target->member)))
            return Error{fmt::format("{}: expected {}", a[1], e->expected)};
        // set() can return no error and still leave one in the context, so both places are checked
        // before the answer is ok.
        if (ctx.lastDeferredError) return Error{fmt::format("{}: expected {}", a[1], ctx.lastDeferredError->expected)};
        return Value();
    }, false);

    addCommand("find", [this, need](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 1, "find TYPE"); !r) return Error{r.error()};
        const ComponentType* type = runtime_.registry().find(a[0]);
        // An unknown type is an error, whereas a known type with no components gives an empty
        // array.
        if (!type) return Error{fmt::format("unknown component type \"{}\"", a[0])};
        Value::Array paths;
        std::vector<const GameObject*> seen;
        runtime_.forEachComponent([&](Component& c) {
            if (!type->isInstance(c)) return;
            const GameObject* o = &c.gameObject();
            // An object with several matching components is listed once, at the place where its
            // first one was met. The search is linear in the objects found so far.
            if (std::find(seen.begin(), seen.end(), o) != seen.end()) return;
            seen.push_back(o);
            paths.emplace_back(o->path());
        });
        return Value(std::move(paths));
    }, true);

    addCommand("find-tag", [this, need](const std::vector<std::string>& a) -> Result<Value> {
        if (auto r = need(a, 1, "find-tag TAG"); !r) return Error{r.error()};
        Value::Array paths;
        for (GameObject* o : runtime_.findAllWithTag(a[0], true)) paths.emplace_back(o->path());
        return Value(std::move(paths));
    }, true);

    addCommand("time-scale", [this](const std::vector<std::string>&) -> Result<Value> {
        return Value(runtime_.time().timeScale);
    }, true);

    addCommand("scene", [this](const std::vector<std::string>&) -> Result<Value> {
        const Scene* s = runtime_.activeScene();
        // Having no active scene is answered with a null value, not counted as a failure.
        if (!s) return Value();
        Value::Object o;
        o.emplace_back("name", Value(s->name()));
        o.emplace_back("index", Value(s->buildIndex()));
        return Value(std::move(o));
    }, true);

    addCommand("frame-count", [this](const std::vector<std::string>&) -> Result<Value> {
        return Value(static_cast<std::int64_t>(runtime_.time().frameCount));
    }, true);

    addCommand("render-settings", [this](const std::vector<std::string>&) -> Result<Value> {
        render::SettingsInUse use;
        // A running Renderer reports the settings it uses; without one, the RenderSystem's plan
        // supplies the values it would use. With neither service the command fails.
        if (const auto* renderer = runtime_.service<render::Renderer>()) use = renderer->settingsInUse();
        else if (const auto* system = runtime_.service<render::RenderSystem>()) use = render::settingsPlanned(system->plan(runtime_));
        else return Error{"no render service in this run"};
        Value::Object o;
        o.emplace_back("quality", Value(use.qualityLevel));
        o.emplace_back("resolution", Value(Value::Array{Value(use.resolution.x), Value(use.resolution.y)}));
        o.emplace_back("fullScreen", Value(use.fullScreen));
        o.emplace_back("antiAliasing", Value(use.antiAliasing));
        o.emplace_back("textureLimit", Value(use.textureLimit));
        o.emplace_back("vSync", Value(use.vSyncCount));
        o.emplace_back("bloom", Value(use.bloom));
        o.emplace_back("colorGrading", Value(use.colorGrading));
        return Value(std::move(o));
    }, true);
    // Adds the input commands while still inside the constructor's built-in step, so the game's
    // commands can replace these as well.
    registerInputCommands();
}

// For a path, the result points at the caller's `file`, which must outlive its use; for "-" that
// stream is left unopened. The caller must check for null before reading.
std::istream* openScript(const std::string& path, std::ifstream& file) {
    if (path == "-") return &std::cin;
    file.open(path);
    if (!file) {
        log::error("app", "cannot read script {}", path);
        return nullptr;
    }
    return &file;
}

}  // namespace bayline::app
