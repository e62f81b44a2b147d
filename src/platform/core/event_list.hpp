#pragma once
// Operations bound to a UI control in the scene file, invoked when the control fires:
//   "onClick": [{"target": "Gate", "call": "Door.open"}]
// A call without "arg" on a value event (toggle, slider, drop-down) receives the new value.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field_declarations.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/value.hpp"

namespace bayline {

class GameObject;

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    std::optional<Value> argument;
};

class EventList {
public:
    std::vector<PersistentCall> calls;
    // Listeners added from code, called after the bound operations.
    std::vector<std::function<void(const Value&)>> listeners;

    void invoke() const { invoke(Value()); }
    void invoke(const Value& eventValue) const;
};

template <>
struct Codec<EventList> {
    static std::string label() { return "event bindings"; }
    static Value write(const EventList& e);
    static std::optional<FieldError> read(EventList& dst, const Value& v, FieldContext& ctx, const JsonPath& p);
};

}  // namespace bayline
