// The frame loop calls only components in play (enabled on active objects), from lists it
// keeps as components enter and leave play; these cases change that set from inside the
// callbacks the lists are walked for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline {
namespace {

// Runs a hook in its update and records that it was updated.
class Hooked : public Component {
public:
    std::string label;
    std::vector<std::string>* events = nullptr;
    std::function<void()> onUpdate;
    void update() override {
        events->push_back(label);
        if (onUpdate) onUpdate();
    }
};

// Has no per-frame callback of its own.
class Passive : public Component {};

class InPlay : public ::testing::Test {
protected:
    InPlay() : runtime({}) {}
    Hooked& add(const std::string& label) {
        GameObject& o = runtime.createObject(label);
        auto& h = o.addComponent<Hooked>();
        h.label = label;
        h.events = &events;
        return h;
    }
    std::vector<std::string> updatedIn(int frames = 1) {
        events.clear();
        for (int i = 0; i < frames; ++i) runtime.frame(1.0f / 60);
        return events;
    }
    Runtime runtime;
    std::vector<std::string> events;
};

TEST_F(InPlay, UpdatesKeepCreationOrderWhenComponentsLeaveAndRejoinPlay) {
    Hooked& a = add("a");
    add("b");
    Hooked& c = add("c");
    runtime.frame(1.0f / 60);
    a.setEnabled(false);
    c.gameObject().setActive(false);
    EXPECT_EQ(updatedIn(), (std::vector<std::string>{"b"}));
    c.gameObject().setActive(true);
    a.setEnabled(true);
    EXPECT_EQ(updatedIn(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(InPlay, ChangesMadeDuringAnUpdateApplyToTheRestOfThatWalk) {
    Hooked& a = add("a");
    Hooked& b = add("b");
    Hooked& c = add("c");
    Hooked& d = add("d");
    runtime.frame(1.0f / 60);
    // a switches b off for good, toggles c off and on again, and destroys d outright.
    a.onUpdate = [&] {
        b.setEnabled(false);
        c.setEnabled(false);
        c.setEnabled(true);
        runtime.destroyImmediate(d.gameObject());
    };
    EXPECT_EQ(updatedIn(), (std::vector<std::string>{"a", "c"}));
    a.onUpdate = nullptr;
    EXPECT_EQ(updatedIn(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(InPlay, AComponentBroughtIntoPlayDuringAFrameStartsAndUpdatesFromTheNext) {
    Hooked& a = add("a");
    runtime.frame(1.0f / 60);
    a.onUpdate = [&] {
        add("late");
        a.onUpdate = nullptr;
    };
    EXPECT_EQ(updatedIn(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(updatedIn(), (std::vector<std::string>{"a", "late"}));
}

TEST_F(InPlay, LookupsByTypeFollowPlayAndSeeObjectsStillBeingActivated) {
    GameObject& parent = runtime.createObject("Parent");
    parent.setActive(false);
    GameObject& first = runtime.createObject("First", &parent);
    GameObject& second = runtime.createObject("Second", &parent);
    // While the parent activates, First's awake runs before Second is told it is in play;
    // a lookup from there still finds Second's component.
    class Looker : public Component {
    public:
        std::size_t seenAtAwake = 0;
        void awake() override { seenAtAwake = runtime().findObjectsOfType<Passive>().size(); }
    };
    auto& looker = first.addComponent<Looker>();
    second.addComponent<Passive>();
    parent.setActive(true);
    EXPECT_EQ(looker.seenAtAwake, 1u);

    auto* passive = second.getComponent<Passive>();
    EXPECT_EQ(runtime.findObjectOfType<Passive>(), passive);
    passive->setEnabled(false);
    EXPECT_EQ(runtime.findObjectOfType<Passive>(), nullptr);
    EXPECT_EQ(runtime.findObjectOfType<Passive>(true), passive);
    passive->setEnabled(true);
    runtime.destroyImmediate(second);
    EXPECT_TRUE(runtime.findObjectsOfType<Passive>().empty());
}

}  // namespace
}  // namespace bayline
