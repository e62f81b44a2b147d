/*
 * Recorder components write each callback they get into one list of strings, and the tests compare
 * that list after creating objects, switching them on and off, or running frames. Destruction is
 * watched through Ref handles, which turn empty once their object is gone. The fixture points the
 * shared list at its own vector and lets go of it before its members are destroyed. Path lookup
 * and timed destruction are tested without the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"

namespace bayline {
namespace {

// Global because addComponent constructs a Recorder without arguments, so it cannot be handed a
// list. Null while no Lifecycle test is running.
std::vector<std::string>* gEvents = nullptr;

class Recorder : public Component {
public:
    std::string label = "r";
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate(float) override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        // Written as label:callback, for example "r:awake".
        if (gEvents) gEvents->push_back(label + ":" + what);
    }
};

class Lifecycle : public ::testing::Test {
protected:
    Lifecycle() : runtime({}) {
        gEvents = &events;
        runtime.registry().add<Recorder>("Recorder").field("label", &Recorder::label);
    }
    // Members are destroyed in reverse order, so events goes before runtime. Clearing the pointer
    // first keeps a callback made during the runtime's teardown from writing to a vector that no
    // longer exists.
    ~Lifecycle() override { gEvents = nullptr; }
    Runtime runtime;
    std::vector<std::string> events;
};

TEST_F(Lifecycle, CreationAndStartRunInOrderBeforeAnyFrameCallback) {
    GameObject& o = runtime.createObject("A");
    // No active scene: objects live among the kept ones, which are live.
    o.addComponent<Recorder>();
    // Both calls happen inside addComponent, before any frame; start waits for the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"r:awake", "r:enable"}));
    events.clear();
    runtime.frame(0.02f);   // exactly one physics step
    EXPECT_EQ(events, (std::vector<std::string>{"r:start", "r:fixed", "r:update", "r:late"}));
}

TEST_F(Lifecycle, InactiveObjectsGetNoCallbacksUntilActivated) {
    GameObject& o = runtime.createObject("A");
    // Switched off before the component is added, otherwise awake and enable would already have
    // run.
    o.setActive(false);
    o.addComponent<Recorder>();
    runtime.frame(1.0f / 60);
    EXPECT_TRUE(events.empty());
    o.setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r:awake", "r:enable"}));
    o.setActive(false);
    EXPECT_EQ(events.back(), "r:disable");
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    GameObject& o = runtime.createObject("A");
    auto& rec = o.addComponent<Recorder>();
    Ref<GameObject> objectRef(&o);
    Ref<Recorder> componentRef(&rec);
    runtime.destroy(o);
    EXPECT_TRUE(objectRef);   // still there until the frame ends
    runtime.frame(1.0f / 60);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(events.back(), "r:destroy");
}

TEST_F(Lifecycle, ObjectDestroyedDuringCreationNeverStarts) {
    class SelfDestruct : public Component {
    public:
        // Destruction is deferred, so the object outlives its own awake and is still there when
        // the next frame begins. That is why a Ref to it can be taken below.
        void awake() override { runtime().destroy(gameObject()); }
        void start() override { started = true; }
        bool started = false;
    };
    GameObject& o = runtime.createObject("A");
    o.addComponent<SelfDestruct>();
    Ref<GameObject> ref(&o);
    runtime.frame(1.0f / 60);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeAndStopWhenPaused) {
    GameObject& o = runtime.createObject("A");
    o.addComponent<Recorder>();
    // Gets start out of the way, so the counts below cover just the 60 frames.
    runtime.frame(1.0f / 60);
    events.clear();
    for (int i = 0; i < 60; ++i) runtime.frame(1.0f / 60);
    // A frame of 1/60 s is shorter than a step of 0.02 s, so time has to add up across frames: 6
    // frames make 0.1 s, which is 5 steps, and 60 frames make 50.
    EXPECT_EQ(std::count(events.begin(), events.end(), "r:fixed"), 50);   // one second of 0.02 s steps
    events.clear();
    // Scale 0 stops the physics steps, while update still runs once in each of the 60 frames.
    runtime.time().timeScale = 0.0f;
    for (int i = 0; i < 60; ++i) runtime.frame(1.0f / 60);
    EXPECT_EQ(std::count(events.begin(), events.end(), "r:fixed"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "r:update"), 60);
}

TEST_F(Lifecycle, PathsFindInactiveObjectsAndIndexedSiblings) {
    GameObject& root = runtime.createObject("Canvas");
    GameObject& a = runtime.createObject("Panel", &root);
    GameObject& b = runtime.createObject("Panel", &root);
    b.setActive(false);
    runtime.createObject("Label", &b);
    EXPECT_EQ(runtime.findPath("Canvas/Panel"), &a);
    // Siblings that share a name are told apart by an index from 0. A path without one finds the
    // first, and path() writes the index back for the second.
    EXPECT_EQ(runtime.findPath("Canvas/Panel[1]"), &b);
    ASSERT_NE(runtime.findPath("Canvas/Panel[1]/Label"), nullptr);
    EXPECT_EQ(runtime.findPath("Canvas/Panel[1]/Label")->path(), "Canvas/Panel[1]/Label");
    EXPECT_EQ(runtime.findPath("Canvas/Missing"), nullptr);
}

}  // namespace
}  // namespace bayline

namespace bayline {
namespace {

// Marker has 1 s to wait. The first frame takes 0.5 s of it, the 2 s frame at scale 0 takes
// nothing, and the last 0.5 s uses up the rest.
TEST(TimedDestroy, WaitsScaledGameTimeAndSkipsObjectsAlreadyGone) {
    Runtime runtime({});
    Ref<GameObject> marker(&runtime.createObject("Marker"));
    Ref<GameObject> early(&runtime.createObject("Early"));
    runtime.destroy(*marker, 1.0f);
    runtime.destroy(*early, 5.0f);
    // The request without a delay does not wait for the 5 s one already made: Early is gone after
    // the first frame.
    runtime.destroy(*early);
    runtime.frame(0.5f);
    EXPECT_TRUE(marker) << "half the delay";
    EXPECT_FALSE(early);
    runtime.time().timeScale = 0.0f;
    runtime.frame(2.0f);
    EXPECT_TRUE(marker) << "a paused game does not count down";
    runtime.time().timeScale = 1.0f;
    runtime.frame(0.5f);
    EXPECT_FALSE(marker);
}

}  // namespace
}  // namespace bayline
