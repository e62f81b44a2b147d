/*
 * Turns changes of a component's enabled flag into onEnable and onDisable calls, and passes
 * transform, runtime and sequence requests on to the owning object and its runtime. setEnabled
 * consults enableNotified_, which the deliver methods update, so it does not deliver the same
 * callback twice in a row. owner_ is dereferenced unchecked and must be set first.
 */
#include "platform/core/component.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"

namespace bayline {

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; no callback is delivered here.
    if (!owner_->activeInHierarchy() || destroyed_) return;
    if (enabled && !enableNotified_) deliverEnable();
    else if (!enabled && enableNotified_) deliverDisable();
}

void Component::deliverEnable() {
    // Set before onEnable runs, so a setEnabled(false) made inside it still delivers onDisable.
    enableNotified_ = true;
    runtime().componentEntered(*this);
    onEnable();
}

void Component::deliverDisable() {
    enableNotified_ = false;
    runtime().componentLeft(*this);
    onDisable();
}

SequenceHandle Component::startSequence(std::string name, Sequence sequence) {
    if (!owner_->activeInHierarchy() || destroyed_) {
        log::warn("core", "sequence \"{}\" not started: object \"{}\" is inactive", name, owner_->name);
        return {};
    }
    return runtime().startSequence(*this, std::move(name), std::move(sequence));
}

void Component::stopSequence(std::string_view name) { runtime().stopSequences(*this, name); }
void Component::stopSequence(SequenceHandle handle) { runtime().stopSequence(handle); }
void Component::stopAllSequences() { runtime().stopAllSequences(*this); }
bool Component::isSequenceRunning(SequenceHandle handle) const { return runtime().sequenceRunning(handle); }

}  // namespace bayline
