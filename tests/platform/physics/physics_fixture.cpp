/*
 * Builds a runtime with rendering and physics for the tests, advances it frame by frame and keeps
 * a log of contact callbacks. Component types are registered before a scene file that may name
 * them is loaded. While frames run, callbacks append to a recorder's entries, stamped with the
 * world's step count, and the query methods read that log afterwards.
 */
#include "physics_fixture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/registry.hpp"
#include "platform/render/render_components.hpp"
#include "platform/render/render_system.hpp"

namespace bayline::physics::test {

namespace {
const std::string kRoot = std::string(BAYLINE_TEST_FIXTURES) + "/physics";

std::string nameOf(const Component& c) { return c.gameObject().name; }
}  // namespace

void EventRecorder::add(const char* kind, const Collision& c) {
    const GameObject* other = c.gameObject.get();
    // The collision is copied into the entry, so tests can read it after the callback has
    // returned.
    entries.push_back({kind, other ? other->name : std::string("?"), PhysicsWorld::of(runtime())->stepCount(), c});
}

void EventRecorder::add(const char* kind, Component& other) {
    entries.push_back({kind, nameOf(other), PhysicsWorld::of(runtime())->stepCount(), {}});
}

std::vector<std::string> EventRecorder::sequence(const std::string& other) const {
    std::vector<std::string> out;
    for (const Entry& e : entries) {
        if (!other.empty() && e.other != other) continue;
        const std::string item = e.kind + ":" + e.other;
        // Compares with the last item kept after filtering, so other objects' events don't split a
        // run: stays with A, B, A give one entry when filtered for A, but three unfiltered.
        if (out.empty() || out.back() != item) out.push_back(item);
    }
    return out;
}

int EventRecorder::count(const std::string& kind, const std::string& other) const {
    int n = 0;
    for (const Entry& e : entries)
        if (e.kind == kind && (other.empty() || e.other == other)) ++n;
    return n;
}

// The pointer leads into entries, so recording another event or calling clear() can invalidate it;
// null means no such event.
const EventRecorder::Entry* EventRecorder::first(const std::string& kind) const {
    for (const Entry& e : entries)
        if (e.kind == kind) return &e;
    return nullptr;
}

void KinematicMover::fixedUpdate(float dt) {
    if (auto* rb = getComponent<Rigidbody>()) rb->movePosition(rb->position() + velocity * dt);
}

PhysicsScene::PhysicsScene() : runtime(RuntimeSettings{kRoot, true}) {
    render::registerRenderComponents(runtime.registry());
    runtime.addService(std::make_unique<render::RenderSystem>()).setResolution(1280, 720, false);
    runtime.registry().add<EventRecorder>("EventRecorder");
    runtime.registry().add<KinematicMover>("KinematicMover").field("velocity", &KinematicMover::velocity);
    installPhysics(runtime);
}

PhysicsScene::PhysicsScene(const std::string& scene) : PhysicsScene() { load(scene); }

void PhysicsScene::load(const std::string& file) {
    auto r = runtime.loadSceneFileNow(kRoot + "/scenes/" + file, file, 0);
    // ASSERT_TRUE returns without a value, so it needs a void function and couldn't stand in the
    // constructor.
    ASSERT_TRUE(r) << r.error();
}

void PhysicsScene::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) runtime.frame(dt);
}

GameObject& PhysicsScene::object(const std::string& path) const {
    GameObject* o = runtime.findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

}  // namespace bayline::physics::test
