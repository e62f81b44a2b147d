#pragma once
// Headless scenes for the physics tests: a runtime with the physics module and the
// render components (cameras), scenes and templates from tests/fixtures/physics, and two
// small test components the fixtures may carry.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/contact.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace bayline::physics::test {

inline constexpr float kG = 9.81f;   // m/s^2, the test worlds' gravity

// Records every contact callback its object receives, in order, as "<Kind>:<other object>".
class EventRecorder final : public Component {
public:
    struct Entry {
        std::string kind;   // TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, ...
        std::string other;  // the other collider's object name
        long step = 0;      // physics steps run before the callback
        Collision collision;
    };
    std::vector<Entry> entries;

    void onCollisionEnter(const Collision& c) override { add("CollisionEnter", c); }
    void onCollisionStay(const Collision& c) override { add("CollisionStay", c); }
    void onCollisionExit(const Collision& c) override { add("CollisionExit", c); }
    void onTriggerEnter(Component& other) override { add("TriggerEnter", other); }
    void onTriggerStay(Component& other) override { add("TriggerStay", other); }
    void onTriggerExit(Component& other) override { add("TriggerExit", other); }

    // The kinds in order, runs of the same entry collapsed ("TriggerStay x12" -> one entry).
    [[nodiscard]] std::vector<std::string> sequence(const std::string& other = {}) const;
    [[nodiscard]] int count(const std::string& kind, const std::string& other = {}) const;
    [[nodiscard]] const Entry* first(const std::string& kind) const;
    void clear() { entries.clear(); }

private:
    void add(const char* kind, const Collision& c);
    void add(const char* kind, Component& other);
};

// Moves its kinematic rigid body at a constant velocity with movePosition, every step.
class KinematicMover final : public Component {
public:
    glm::vec3 velocity{0.0f};
    void fixedUpdate(float dt) override;
};

class PhysicsScene {
public:
    PhysicsScene();
    explicit PhysicsScene(const std::string& scene);
    // Loads tests/fixtures/physics/scenes/<file>; fails the test on a load error.
    void load(const std::string& file);
    void frames(int n, float dt = 1.0f / 60.0f);
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    [[nodiscard]] GameObject& object(const std::string& path) const;
    template <typename T>
    [[nodiscard]] T& get(const std::string& path) const {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    [[nodiscard]] PhysicsWorld& world() const { return *PhysicsWorld::of(runtime); }

    Runtime runtime;
};

}  // namespace bayline::physics::test
