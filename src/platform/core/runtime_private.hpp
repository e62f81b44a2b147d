#pragma once
// Private to platform/core: the runtime's own records (a running sequence, a scene load on
// its way) and what its .cpp files share. Only the runtime*.cpp files include it.
#include <memory>
#include <string>

#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {

inline constexpr double kTimeEpsilon = 1e-6;   // float frame deltas summed in double

struct Runtime::SequenceEntry {
    unsigned long id = 0;
    std::string name;
    Ref<Component> owner;
    Sequence sequence;
    bool running = false;
    bool finished = false;
};

struct Runtime::PendingLoad {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;      // null for a plain load
    std::unique_ptr<SceneBuild> build;
    std::unique_ptr<Scene> ready;
};

}  // namespace bayline
