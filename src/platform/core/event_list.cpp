/*
 * Reads a control's bound operations from scene data, writes them back and runs them when the
 * control fires. Reading checks component and operation names against the runtime's registry at
 * once, but defers the checks on the target object and on an object argument until the scene's
 * objects exist. invoke() looks up the component and operation again on each firing, so a call
 * that no longer resolves is skipped, with a warning unless its target is gone. Listeners run
 * after the bound calls.
 */
#include "platform/core/event_list.hpp"

#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"

namespace bayline {
namespace {

// An object argument is looked up only when the control fires, in the scene then active;
// checking it once the scene's objects exist, against the scene alone, finds a dangling one
// at load instead of at the click.
void deferArgumentCheck(const Value& argument, FieldContext& ctx, const JsonPath& p) {
    Runtime* runtime = ctx.runtime;
    if (!runtime) return;   // a data file binds no calls, so it has no argument to check
    Scene* scene = ctx.scene;
    // The argument and path are captured by value because the step may run after read() has
    // returned; ctx itself is not captured.
    ctx.defer([runtime, scene, argument, pathText = p.str()]() -> std::optional<FieldError> {
        FieldContext sceneOnly(*runtime);
        sceneOnly.scene = scene;
        Ref<GameObject> found;
        auto e = Codec<Ref<GameObject>>::read(found, argument, sceneOnly, JsonPath());
        // sceneOnly has no deferred list, so a step handed to its defer() runs at once and leaves
        // any error in lastDeferredError, not in the returned value.
        if (!e) e = sceneOnly.lastDeferredError;
        if (e) return FieldError{pathText, e->expected};
        return std::nullopt;
    });
}

}  // namespace

void EventList::invoke(const Value& eventValue) const {
    for (const auto& call : calls) {
        GameObject* target = call.target.get();
        if (!target) continue;  // its object is gone: skipped, as a missing scene object is
        Runtime& runtime = target->runtime();
        Component* component = findComponentByType(*target, call.component, 0);
        if (!component) {
            log::warn("ui", "bound call {}.{}: \"{}\" has no {}", call.component, call.operation, target->name, call.component);
            continue;
        }
        const ComponentType* type = runtime.registry().typeOf(*component);
        const OperationInfo* op = type ? type->findOperation(call.operation) : nullptr;
        if (!op) {
            log::warn("ui", "bound call: {} has no operation {}", call.component, call.operation);
            continue;
        }
        FieldContext ctx(runtime);
        // The binding's own argument wins over the event's value: with "arg" 5 and an event value
        // of 0.3 the operation gets 5. A null event value, as from invoke(), counts as no
        // argument.
        const Value* arg = call.argument ? &*call.argument : (eventValue.isNull() ? nullptr : &eventValue);
        // An operation without a parameter can still be bound to a value event; the value is
        // dropped.
        if (op->argumentLabel.empty()) arg = nullptr;
        if (auto error = op->call(*component, arg, ctx))
            log::warn("ui", "bound call {}.{}: {}", call.component, call.operation, *error);
    }
    for (const auto& listener : listeners) listener(eventValue);
}

Value Codec<EventList>::write(const EventList& e) {
    Value::Array a;
    for (const auto& call : e.calls) {
        Value::Object o;
        o.emplace_back("target", call.target ? Value(call.target->path()) : Value());
        o.emplace_back("call", Value(call.component + "." + call.operation));
        // Left out when absent, so a call read back still takes the event's value.
        if (call.argument) o.emplace_back("arg", *call.argument);
        a.emplace_back(std::move(o));
    }
    return Value(std::move(a));
}

std::optional<FieldError> Codec<EventList>::read(EventList& dst, const Value& v, FieldContext& ctx, const JsonPath& p) {
    if (!v.isArray()) return expect(p, "an array of {\"target\", \"call\"} bindings", v);
    dst.calls.clear();
    // Sized once, before the loop: the deferred steps keep pointers to these elements, which
    // growing the vector would invalidate.
    dst.calls.resize(v.asArray().size());
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& b = v.asArray()[i];
        const JsonPath bp = p.index(i);
        PersistentCall& call = dst.calls[i];
        const Value* target = b.find("target");
        const Value* name = b.find("call");
        if (!target) return FieldError{bp.key("target").str(), "the target object's path"};
        if (!name || !name->isString()) return FieldError{bp.key("call").str(), "\"Component.operation\""};
        // Split at the first dot: "Door.open" gives component Door and operation open, while
        // "A.b.c" gives A and b.c.
        const auto dot = name->asString().find('.');
        if (dot == std::string::npos) return FieldError{bp.key("call").str(), "\"Component.operation\""};
        call.component = name->asString().substr(0, dot);
        call.operation = name->asString().substr(dot + 1);
        if (!ctx.runtime) return FieldError{bp.key("call").str(), "no bound call: only a scene file binds calls"};
        const ComponentType* type = ctx.runtime->registry().find(call.component);
        if (!type) return FieldError{bp.key("call").str(), fmt::format("a known component type (unknown \"{}\")", call.component)};
        const OperationInfo* op = type->findOperation(call.operation);
        if (!op) return FieldError{bp.key("call").str(), fmt::format("an operation of {} (it has no \"{}\")", call.component, call.operation)};
        if (const Value* arg = b.find("arg")) {
            if (op->argumentLabel.empty()) return FieldError{bp.key("arg").str(), fmt::format("no argument: {} takes none", name->asString())};
            call.argument = *arg;
        }
        if (auto e = Codec<Ref<GameObject>>::read(call.target, *target, ctx, bp.key("target"))) return e;
        if (call.argument && op->argumentLabel == Codec<Ref<GameObject>>::label())
            deferArgumentCheck(*call.argument, ctx, bp.key("arg"));
        // The target must carry the component once references resolve.
        PersistentCall* bound = &call;
        const std::string pathText = bp.key("target").str();
        // A null target passes this check. With a deferred list the check waits until the list is
        // run; without one, defer() runs it at once.
        ctx.defer([bound, pathText]() -> std::optional<FieldError> {
            if (bound->target && !findComponentByType(*bound->target, bound->component, 0))
                return FieldError{pathText, fmt::format("an object carrying {} (\"{}\" has none)", bound->component, bound->target->name)};
            return std::nullopt;
        });
    }
    return std::nullopt;
}

}  // namespace bayline
