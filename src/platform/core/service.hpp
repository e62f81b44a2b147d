#pragma once
// Engine services (input, physics, UI, audio, rendering) plug into the frame loop here.
// Hooks run in registration order within each phase of Runtime::frame.

namespace bayline {

class Runtime;
class Scene;

class Service {
public:
    virtual ~Service() = default;
    virtual void beginFrame(Runtime&) {}                   // 1. input poll
    virtual void physicsStep(Runtime&, float /*dt*/) {}    // 3. after fixedUpdate callbacks
    virtual void uiEvents(Runtime&) {}                     // 4. before per-frame callbacks
    virtual void afterUpdate(Runtime&) {}                  // 5. after late-frame callbacks (audio)
    virtual void render(Runtime&) {}                       // 6. skipped headless
    virtual void sceneActivated(Runtime&, Scene&) {}       // after a load's first creation pass
    virtual void sceneUnloading(Runtime&, Scene&) {}       // before a scene's objects go
};

}  // namespace bayline
