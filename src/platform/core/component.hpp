#pragma once
// Component: behaviour attached to a GameObject, called by the frame loop.
//
// Lifecycle, in this order:
//   awake()      once, when the object is first active in the hierarchy
//   onEnable()   each time the component becomes enabled on an active object
//   start()      once, at the start of the first frame after awake(), before any physics
//                or contact callback; never for an object destroyed before then
//   fixedUpdate(dt)  per physics step of 0.02 s scaled time, before the physics world steps
//   collision/trigger callbacks  after each physics step
//   update()     per frame, after UI events
//   lateUpdate() per frame, after timed sequences resumed
//   onGUI()      immediate-mode GUI pass, after rendering
//   onDisable()  when disabled or its object leaves the active hierarchy
//   onDestroy()  when destroyed (after onDisable)
// Components on inactive objects and disabled components get no per-frame callbacks.
// All sequences of a component stop when its object is deactivated or destroyed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/callback_list.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline {

class GameObject;
class Transform;
class Runtime;
struct Collision;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base versions of the per-frame callbacks only note that the type has none, so
    // the runtime stops calling them.
    virtual void fixedUpdate(float /*dt*/) { unusedCallbacks_ |= callbackBit(FrameCallback::FixedUpdate); }
    virtual void update() { unusedCallbacks_ |= callbackBit(FrameCallback::Update); }
    virtual void lateUpdate() { unusedCallbacks_ |= callbackBit(FrameCallback::LateUpdate); }
    virtual void onGUI() { unusedCallbacks_ |= callbackBit(FrameCallback::OnGUI); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPreRender() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Component& /*otherCollider*/) {}
    virtual void onTriggerStay(Component& /*otherCollider*/) {}
    virtual void onTriggerExit(Component& /*otherCollider*/) {}

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Runtime& runtime() const;
    [[nodiscard]] const std::string& typeName() const { return typeName_; }

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

    // Timed sequences. Starting runs the sequence at once up to its first wait.
    SequenceHandle startSequence(std::string name, Sequence sequence);
    SequenceHandle startSequence(Sequence sequence) { return startSequence({}, std::move(sequence)); }
    void stopSequence(std::string_view name);
    void stopSequence(SequenceHandle handle);
    void stopAllSequences();
    [[nodiscard]] bool isSequenceRunning(SequenceHandle handle) const;

    template <typename T>
    T* getComponent() const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class CallbackList;
    // onEnable / onDisable, with the runtime told first so its lists follow.
    void deliverEnable();
    void deliverDisable();

    GameObject* owner_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;   // onEnable delivered without a matching onDisable
    bool destroyed_ = false;
    std::size_t slot_ = 0;          // index in the runtime's component list
    std::uint8_t unusedCallbacks_ = 0;                        // FrameCallback bits
    std::array<std::uint32_t, kFrameCallbackCount> listedAt_{};   // index + 1 in each list, 0: absent
};

}  // namespace bayline
