/*
 * Builds the value that Recorder::finish() writes as the last line of a recording and that
 * runReplay() builds again to compare as text. Scene, installed fields and store changes go in one
 * fixed order, because the comparison sees order too.
 */
#include "platform/app/end_state.hpp"

#include <bit>

#include "platform/app/store_journal.hpp"
#include "platform/core/end_state_fields.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::app {
namespace {

Value changedValue(const ChangedKey& change) {
    const StoredValue& v = change.after;
    std::string type = "unset";
    Value value;
    if (!v.s.empty()) {
        type = "string";
        value = Value(v.s);
    } else if (std::bit_cast<std::uint32_t>(v.f) != 0) {
        // Tests the bits, not the number, so -0.0f (0x80000000) still counts as a float. A change
        // whose string, float and int are all empty or zero stays "unset" with a null value.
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
    if (const auto* fields = runtime.service<EndStateFields>())
        for (const EndStateFields::Field& field : fields->fields()) state.emplace_back(field.key, field.read(runtime));
    Value::Array changed;
    for (const ChangedKey& change : journal.changes()) changed.push_back(changedValue(change));
    state.emplace_back("changed", Value(std::move(changed)));
    return Value(std::move(state));
}

}  // namespace bayline::app
