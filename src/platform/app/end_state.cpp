#include "platform/app/end_state.hpp"

#include <bit>

#include "platform/app/store_journal.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::app {
namespace {

Value floats(std::initializer_list<float> values) {
    Value::Array out;
    for (float f : values) out.emplace_back(f);
    return Value(std::move(out));
}

// The level-play flow's manager and its panels, read by name as the automation console
// reads them: the engine layer knows no game type.
bool panelShown(const Runtime& runtime, const Component& manager, const ComponentType& type, std::string_view field) {
    const auto* entry = type.findField(field);
    if (!entry) return false;
    const Value path = entry->get(manager);
    if (!path.isString()) return false;
    const GameObject* panel = runtime.findPath(path.asString());
    return panel && panel->activeInHierarchy();
}

std::string levelResult(Runtime& runtime) {
    const Component* manager = nullptr;
    const ComponentType* type = nullptr;
    runtime.forEachComponent([&](Component& c) {
        const ComponentType* t = runtime.registry().typeOf(c);
        if (!manager && t && t->name == "LevelManager" && c.isActiveAndEnabled()) {
            manager = &c;
            type = t;
        }
    });
    if (!manager) return "none";
    if (panelShown(runtime, *manager, *type, "levelComPanel")) return "passed";
    if (panelShown(runtime, *manager, *type, "levelFailPanel")) return "failed";
    if (panelShown(runtime, *manager, *type, "PausePanel")) return "paused";
    return "playing";
}

Value changedValue(const ChangedKey& change) {
    const StoredValue& v = change.after;
    std::string type = "unset";
    Value value;
    if (!v.s.empty()) {
        type = "string";
        value = Value(v.s);
    } else if (std::bit_cast<std::uint32_t>(v.f) != 0) {
        type = "float";
        value = Value(v.f);
    } else if (v.i != 0) {
        type = "int";
        value = Value(v.i);
    }
    return Value(Value::Array{Value(change.key), Value(std::move(type)), std::move(value)});
}

}  // namespace

Value endState(Runtime& runtime, const StoreJournal& journal) {
    Value::Object state;
    const Scene* scene = runtime.activeScene();
    state.emplace_back("scene", scene ? Value(Value::Object{{"name", Value(scene->name())}, {"index", Value(scene->buildIndex())}})
                                      : Value());
    if (const GameObject* car = runtime.findWithTag("Player")) {
        const glm::vec3 p = car->transform().position();
        const glm::quat q = car->transform().rotation();
        state.emplace_back("car", Value(Value::Object{{"position", floats({p.x, p.y, p.z})},
                                                      {"rotation", floats({q.x, q.y, q.z, q.w})}}));
    } else {
        state.emplace_back("car", Value());
    }
    state.emplace_back("level", Value(levelResult(runtime)));
    Value::Array changed;
    for (const ChangedKey& change : journal.changes()) changed.push_back(changedValue(change));
    state.emplace_back("changed", Value(std::move(changed)));
    return Value(std::move(state));
}

}  // namespace bayline::app
