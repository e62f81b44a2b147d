/*
 * Keeps an ordered list of keyed readings of the runtime; addEndStateField looks the list up by
 * type, adds it when absent, then appends through add(), which asserts a new key and a callable
 * reading.
 */
#include "platform/core/end_state_fields.hpp"

#include <algorithm>
#include <memory>

#include "platform/core/result.hpp"
#include "platform/core/runtime.hpp"

namespace bayline {

void EndStateFields::add(std::string key, Read read) {
    BAYLINE_ASSERT(key != "scene" && key != "changed");
    BAYLINE_ASSERT(std::none_of(fields_.begin(), fields_.end(), [&](const Field& f) { return f.key == key; }));
    BAYLINE_ASSERT(read);
    fields_.push_back({std::move(key), std::move(read)});
}

void addEndStateField(Runtime& runtime, std::string key, EndStateFields::Read read) {
    auto* fields = runtime.service<EndStateFields>();
    if (!fields) fields = &runtime.addService(std::make_unique<EndStateFields>());
    fields->add(std::move(key), std::move(read));
}

}  // namespace bayline
