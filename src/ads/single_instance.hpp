#pragma once
// The components that live for the whole run (the ad manager, the audience-network
// wrappers) are one per run: the first one created registers and is kept across scene
// loads; a later one destroys its own object at creation, so it never starts.
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::ads {

// True when `self` is (now) the registered one; false when it destroyed itself.
template <typename T>
bool claimSingleInstance(Ref<T>& registered, T& self) {
    if (T* other = registered.get(); other && other != &self) {
        log::info("ads", "a second {} destroyed itself", self.typeName());
        self.runtime().destroy(self.gameObject());
        return false;
    }
    registered.reset(&self);
    self.runtime().keepAcrossLoads(self.gameObject());
    return true;
}

// The registered one, initialised again on every access (as the game's callers expect), or
// nullptr when the run has none.
template <typename T>
T* initializedInstance(const Ref<T>& registered) {
    T* instance = registered.get();
    if (instance) instance->initialize();
    return instance;
}

}  // namespace bayline::ads
