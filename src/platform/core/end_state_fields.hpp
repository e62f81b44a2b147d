#pragma once
// What a run's end state reports between its scene and the saved state it changed: fields
// the game installs, each mode its own, so the engine names no game part. Each field is a
// key and a reading of the runtime, reported in the order the fields were installed:
//   addEndStateField(runtime, "level", [](const Runtime& rt) { return Value(...); });
// Recordings compare end states as text, so a field once installed keeps its key, its
// place and its wording.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/service.hpp"
#include "platform/core/value.hpp"

namespace bayline {

// Held by the runtime as a service (found by type, like the device), so installing a
// field needs nothing of the runtime itself; it takes no part in the frame loop.
class EndStateFields final : public Service {
public:
    using Read = std::function<Value(const Runtime&)>;
    struct Field {
        std::string key;
        Read read;
    };

    // Each key once; "scene" and "changed" are the end state's own.
    void add(std::string key, Read read);
    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

// Adds the field after those installed before it, creating the runtime's list on first use.
void addEndStateField(Runtime& runtime, std::string key, EndStateFields::Read read);

}  // namespace bayline
