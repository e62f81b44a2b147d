#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/core/field_codec.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline {
namespace {

struct Entry {
    std::string label;
    Ref<GameObject> where;
    static void describeFields(FieldList<Entry>& f) {
        f.field("label", &Entry::label);
        f.field("where", &Entry::where);
    }
};

class Holder : public Component {
public:
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Entry> records;
    Color tint;
    int count = 0;
    int awakeCount = 0;
    void awake() override { ++awakeCount; }
};

void registerHolder(Runtime& runtime) {
    runtime.registry()
        .add<Holder>("Holder")
        .field("target", &Holder::target)
        .field("peer", &Holder::peer)
        .field("records", &Holder::records)
        .field("tint", &Holder::tint)
        .field("count", &Holder::count)
        .state("awakeCount", &Holder::awakeCount)
        .limits([](const Holder& h) {
            return h.count > 10 ? std::vector<std::string>{"count must be at most 10"} : std::vector<std::string>{};
        });
}

class SceneLoading : public ::testing::Test {
protected:
    SceneLoading() : runtime(RuntimeSettings{dir.path(), true}) {
        registerHolder(runtime);
        std::filesystem::create_directories(dir.path() / "scenes");
        std::filesystem::create_directories(dir.path() / "templates");
    }
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir.path() / relative) << text;
    }
    Result<void> loadText(const std::string& text) {
        write("scenes/s.json", text);
        return runtime.loadSceneFileNow(dir.path() / "scenes/s.json", "S", 0);
    }
    test::TempDir dir;
    Runtime runtime;
};

TEST_F(SceneLoading, ReferencesRecordsAndTransformsResolveFromTheFile) {
    auto r = runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/core/linked.json", "Linked", 0);
    ASSERT_TRUE(r) << r.error();
    auto* holder = runtime.findPath("Manager")->getComponent<Holder>();
    GameObject* panel = runtime.findPath("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(holder->target.get(), panel);
    EXPECT_EQ(holder->peer.get(), panel->getComponent<Holder>());
    ASSERT_EQ(holder->records.size(), 2u);
    EXPECT_EQ(holder->records[0].where.get(), runtime.findPath("Canvas"));
    EXPECT_EQ(holder->records[1].where.get(), panel);
    EXPECT_EQ(holder->tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_NEAR(panel->transform().eulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(holder->awakeCount, 1);
    EXPECT_EQ(panel->getComponent<Holder>()->awakeCount, 0);   // inactive: no creation yet
}

struct BadCase {
    const char* name;
    const char* json;
    const char* expectedFragment;
};

class SceneErrors : public SceneLoading, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneErrors, StopTheLoadNamingFileFieldAndExpectation) {
    const BadCase& c = GetParam();
    auto r = loadText(c.json);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("s.json"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.expectedFragment), std::string::npos) << r.error();
    EXPECT_EQ(runtime.activeScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SceneErrors,
    ::testing::Values(
        BadCase{"NotJson", "{\"schemaVersion\": 1, ", "not valid JSON"},
        BadCase{"NoVersion", "{\"objects\": []}", "at schemaVersion"},
        BadCase{"WrongFieldType", R"({"schemaVersion":1,"objects":[{"name":"A","components":[{"type":"Holder","count":"four"}]}]})",
                "at objects[0].components[0].count: expected a whole number (found a string)"},
        BadCase{"UnknownType", R"({"schemaVersion":1,"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                "unknown \"Nope\""},
        BadCase{"UnknownField", R"({"schemaVersion":1,"objects":[{"name":"A","components":[{"type":"Holder","cuont":1}]}]})",
                "it has no field \"cuont\""},
        BadCase{"WorkingState", R"({"schemaVersion":1,"objects":[{"name":"A","components":[{"type":"Holder","awakeCount":1}]}]})",
                "is working state"},
        BadCase{"DanglingRef", R"({"schemaVersion":1,"objects":[{"name":"A","components":[{"type":"Holder","target":{"ref":"B/C"}}]}]})",
                "at objects[0].components[0].target: expected a reference to an existing object (no object \"B/C\")"},
        BadCase{"DeepRecord", R"({"schemaVersion":1,"objects":[{"name":"A","components":[{"type":"Holder","records":[{"label":"x"},{"label":3}]}]}]})",
                "records[1].label"},
        BadCase{"ShortColour", R"({"schemaVersion":1,"objects":[{"name":"A","components":[{"type":"Holder","tint":[1]}]}]})",
                "an array of 3 to 4 numbers"},
        BadCase{"Limits", R"({"schemaVersion":1,"objects":[{"name":"A","components":[{"type":"Holder","count":11}]}]})",
                "Holder on \"A\" is refused: count must be at most 10"},
        BadCase{"ChildName", R"({"schemaVersion":1,"objects":[{"name":"A","children":[{"tag":"x"}]}]})",
                "at objects[0].children[0].name"},
        // Numbers no int can hold are refused, not cast.
        BadCase{"HugeVersion", R"({"schemaVersion":4294967297,"objects":[]})", "at schemaVersion: expected schema version 1"},
        BadCase{"NoteNotText", R"({"generated": true, "schemaVersion":1,"objects":[]})",
                "at generated: expected a note naming the tool that writes the file (found a boolean)"},
        BadCase{"HugeRefIndex",
                R"({"schemaVersion":1,"objects":[{"name":"B","components":[{"type":"Holder"}]},{"name":"A","components":[{"type":"Holder","peer":{"ref":"B","index":1e12}}]}]})",
                "peer.index: expected a whole number from 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoading, TemplatesInstantiateWithLocalReferencesAndOverrides) {
    write("templates/Marker.json", R"({"schemaVersion":1,"object":{"name":"Marker","components":[
        {"type":"Holder","target":{"ref":"Pin"}}],"children":[{"name":"Pin"}]}})");
    ASSERT_TRUE(loadText(R"({"schemaVersion":1,"objects":[
        {"name":"Placed","template":"Marker","transform":{"position":[5,0,0]},
         "overrides":[{"component":"Holder","fields":{"count":7}}]}]})"));
    GameObject* placed = runtime.findPath("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getComponent<Holder>()->count, 7);
    EXPECT_EQ(placed->getComponent<Holder>()->target.get(), runtime.findPath("Placed/Pin"));

    auto second = runtime.instantiate("Marker");
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(second.value()->getComponent<Holder>()->target.get(), second.value()->findChild("Pin"));
    EXPECT_EQ(second.value()->getComponent<Holder>()->awakeCount, 1);
}

TEST_F(SceneLoading, ALoadRefusedForReferencesNamesEveryOneThatResolvesToNothing) {
    test::ExpectLogError expected;
    auto r = loadText(R"({"schemaVersion":1,"objects":[{"name":"A","components":[
        {"type":"Holder","target":"Gone","peer":"A","records":[{"where":"A"},{"where":"Gone/Too"}]}]}]})");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("s.json: at objects[0].components[0].target: expected a reference to an existing object (no "
                             "object \"Gone\")"),
              std::string::npos)
        << r.error();
    EXPECT_NE(r.error().find("s.json: at objects[0].components[0].records[1].where: expected a reference to an existing "
                             "object (no object \"Gone/Too\")"),
              std::string::npos)
        << r.error();
    EXPECT_EQ(std::count(r.error().begin(), r.error().end(), '\n'), 1) << "one line each";
}

TEST_F(SceneLoading, AGeneratedFileSaysSoAndLoadsAsIfItDidNot) {
    write("templates/Made.json", R"({"generated": "by tools/x; do not edit", "schemaVersion": 1, "object": {"name": "Made"}})");
    auto loaded = loadText(R"({"generated": "by tools/x", "schemaVersion": 1, "objects": [{"template": "Made"}]})");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_NE(runtime.findPath("Made"), nullptr);
}

TEST_F(SceneLoading, TemplateReferencesReachTheSceneAroundThem) {
    // A layout template names panels of the scene it is placed in, even ones built after it.
    write("templates/Bay.json", R"({"schemaVersion":1,"object":{"name":"Bay","components":[
        {"type":"Holder","target":"Canvas/Panel"}],"children":[{"name":"Volume","components":[
        {"type":"Holder","target":"Bay"}]}]}})");
    auto loaded = loadText(R"({"schemaVersion":1,"objects":[
        {"name":"Layout","template":"Bay"},{"name":"Canvas","children":[{"name":"Panel"}]}]})");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(runtime.findPath("Layout")->getComponent<Holder>()->target.get(), runtime.findPath("Canvas/Panel"));
    EXPECT_EQ(runtime.findPath("Layout/Volume")->getComponent<Holder>()->target.get(), runtime.findPath("Layout"))
        << "the template's own names come first";

    test::ExpectLogError expected;
    auto dangling = loadText(R"({"schemaVersion":1,"objects":[{"name":"Layout","template":"Bay"}]})");
    ASSERT_FALSE(dangling);
    EXPECT_NE(dangling.error().find("Bay.json: at object.components[0].target"), std::string::npos) << dangling.error();
}

TEST_F(SceneLoading, OverridesAddComponentsAndChildrenInsideATemplate) {
    write("templates/Rig.json", R"({"schemaVersion":1,"object":{"name":"Rig","children":[{"name":"Arm"}]}})");
    ASSERT_TRUE(loadText(R"({"schemaVersion":1,"objects":[{"name":"Other"},
        {"template":"Rig","overrides":[
          {"path":"Arm","components":[{"type":"Holder","count":3,"target":"Other"}]},
          {"path":"Arm","children":[{"name":"Hand"}],"active":false}]}]})"));
    GameObject* arm = runtime.findPath("Rig/Arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->getComponent<Holder>(), nullptr);
    EXPECT_EQ(arm->getComponent<Holder>()->count, 3);
    EXPECT_EQ(arm->getComponent<Holder>()->target.get(), runtime.findPath("Other")) << "scene paths from the scene file";
    EXPECT_NE(runtime.findPath("Rig/Arm/Hand"), nullptr);
    EXPECT_FALSE(arm->activeSelf()) << "one entry may change the object and add to it";
}

class TemplateOverrides : public SceneLoading {
protected:
    TemplateOverrides() {
        write("templates/Panel.json", R"({"schemaVersion":1,"object":{"name":"Panel","children":[
            {"name":"Window","transform":{"position":[1,2,3],"scale":[2,2,2]},"children":[
              {"name":"Close","components":[{"type":"Holder","count":1,"target":"Window","records":[
                {"label":"a","where":"Window"},{"label":"b","where":"Window/Close"},{"label":"c","where":"Window"}]}]}]}]}})");
    }
};

TEST_F(TemplateOverrides, ChangeTheRootAndObjectsInsideByPath) {
    auto loaded = loadText(R"({"schemaVersion":1,"objects":[{"name":"Canvas","children":[
        {"name":"Pause","template":"Panel","active":false,"transform":{"position":[0,5,0]},"overrides":[
          {"path":"Window","active":false,"tag":"Dialog","transform":{"position":[7,8,9]}},
          {"path":"Window/Close","component":"Holder","fields":{"count":4}},
          {"path":"","layer":5}]}]}]})");
    ASSERT_TRUE(loaded) << loaded.error();
    GameObject* pause = runtime.findPath("Canvas/Pause");
    ASSERT_NE(pause, nullptr) << "the scene names the instance";
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(pause->layer, 5);
    EXPECT_EQ(pause->transform().localPosition, glm::vec3(0, 5, 0));
    GameObject* window = runtime.findPath("Canvas/Pause/Window");
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(window->tag, "Dialog");
    EXPECT_EQ(window->transform().localPosition, glm::vec3(7, 8, 9));
    EXPECT_EQ(window->transform().localScale, glm::vec3(2, 2, 2)) << "what the override leaves out stays as the template says";
    auto* holder = runtime.findPath("Canvas/Pause/Window/Close")->getComponent<Holder>();
    EXPECT_EQ(holder->count, 4);
    EXPECT_EQ(holder->target.get(), window) << "the template's own references still resolve";
}

// The template's records name its own objects; the scene replaces them with fewer that name
// scene objects, and one the template's names could never reach.
TEST_F(TemplateOverrides, AReferenceFieldSetAgainResolvesOnlyAsTheSceneSays) {
    write("templates/Dangling.json", R"({"schemaVersion":1,"object":{"name":"Dangling","components":[
        {"type":"Holder","target":"Nowhere","records":[{"where":"Nowhere"},{"where":"Nowhere"},{"where":"Nowhere"}]}]}})");
    auto loaded = loadText(R"({"schemaVersion":1,"objects":[{"name":"Other"},
        {"name":"Pause","template":"Panel","overrides":[
          {"path":"Window/Close","component":"Holder","fields":{"records":[{"label":"x","where":"Other"}],"target":"Other"}}]},
        {"template":"Dangling","overrides":[{"component":"Holder","fields":{"target":null,"records":[]}}]}]})");
    ASSERT_TRUE(loaded) << loaded.error();
    auto* holder = runtime.findPath("Pause/Window/Close")->getComponent<Holder>();
    ASSERT_EQ(holder->records.size(), 1u);
    EXPECT_EQ(holder->records[0].label, "x");
    EXPECT_EQ(holder->records[0].where.get(), runtime.findPath("Other"));
    EXPECT_EQ(holder->target.get(), runtime.findPath("Other"));
    auto* emptied = runtime.findPath("Dangling")->getComponent<Holder>();
    EXPECT_FALSE(emptied->target);
    EXPECT_TRUE(emptied->records.empty());
}

struct BadOverride {
    const char* name;
    const char* overrides;
    const char* expected;   // after "s.json: at objects[0].overrides"
};

class OverrideErrors : public TemplateOverrides, public ::testing::WithParamInterface<BadOverride> {};

TEST_P(OverrideErrors, NameTheOverrideThatNamesNothing) {
    test::ExpectLogError expected;
    auto r = loadText(fmt::format(R"({{"schemaVersion":1,"objects":[{{"template":"Panel","overrides":{}}}]}})",
                                  GetParam().overrides));
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(std::string("s.json: at objects[0].overrides") + GetParam().expected), std::string::npos)
        << r.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, OverrideErrors, ::testing::Values(
    BadOverride{"NoSuchPath", R"([{"path":"Window/Clsoe","active":false}])",
                R"([0].path: expected an object inside the template ("Panel" has no "Window/Clsoe"))"},
    BadOverride{"NoSuchComponent", R"([{"path":"Window","component":"Holder","fields":{}}])",
                R"([0].component: expected a Holder component on "Window")"},
    BadOverride{"NoSecondComponent", R"([{"path":"Window/Close","component":"Holder","index":1,"fields":{}}])",
                R"([0].component: expected a Holder component number 1 on "Close")"},
    BadOverride{"NoSuchField", R"([{"path":"Window/Close","component":"Holder","fields":{"cuont":2}}])",
                R"([0].fields.cuont: expected a designer-set field of Holder (it has no field "cuont"))"},
    BadOverride{"FieldsWithoutComponent", R"([{"path":"Window/Close","fields":{"count":2}}])",
                "[0].component: expected the type of the component whose fields change"},
    BadOverride{"UnknownKey", R"([{"path":"Window","actve":false}])", "[0].actve: expected one of path, name, tag"},
    BadOverride{"NothingToChange", R"([{"active":true},{"path":"Window"}])", "[1]: expected something to change"},
    BadOverride{"BadValue", R"([{"path":"Window","transform":{"position":[1,2]}}])", "[0].transform.position"},
    BadOverride{"NotAList", R"({"path":"Window"})", ": expected an array of overrides"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoading, BuildListLoadsReplaceTheSceneAndKeepMarkedObjects) {
    write("scenes/a.json", R"({"schemaVersion":1,"objects":[{"name":"OnlyInA"},{"name":"Keeper"}]})");
    write("scenes/b.json", R"({"schemaVersion":1,"objects":[{"name":"OnlyInB"}]})");
    write("scenes/build.json", R"({"schemaVersion":1,"scenes":[{"name":"A","file":"a.json"},{"name":"B","file":"b.json"}]})");
    ASSERT_TRUE(runtime.loadBuildList());
    ASSERT_TRUE(runtime.loadScene("A"));
    runtime.frame(1.0f / 60);
    ASSERT_NE(runtime.findPath("OnlyInA"), nullptr);
    runtime.keepAcrossLoads(*runtime.findPath("Keeper"));
    ASSERT_TRUE(runtime.loadScene(1));
    runtime.frame(1.0f / 60);
    EXPECT_EQ(runtime.activeScene()->name(), "B");
    EXPECT_EQ(runtime.findPath("OnlyInA"), nullptr);
    EXPECT_NE(runtime.findPath("OnlyInB"), nullptr);
    EXPECT_NE(runtime.findPath("Keeper"), nullptr);
}

// A duplicate of a kept object, made by a load, destroys its own object in its creation:
// neither it nor anything under that object may start in the frame before it goes.
class DestroysItsRoot : public Component {
public:
    void awake() override { runtime().destroy(*gameObject().root()); }
};
int gStarts = 0;
class CountsStarts : public Component {
public:
    void start() override { ++gStarts; }
};

TEST_F(SceneLoading, AnObjectDestroyedInItsCreationByALoadNeverStarts) {
    runtime.registry().add<DestroysItsRoot>("DestroysItsRoot");
    runtime.registry().add<CountsStarts>("CountsStarts");
    write("scenes/a.json", R"({"schemaVersion":1,"objects":[{"name":"Other","components":[{"type":"CountsStarts"}]}]})");
    write("scenes/b.json", R"({"schemaVersion":1,"objects":[{"name":"Twin","components":[{"type":"DestroysItsRoot"},
        {"type":"CountsStarts"}],"children":[{"name":"Part","components":[{"type":"CountsStarts"}]}]}]})");
    write("scenes/build.json", R"({"schemaVersion":1,"scenes":[{"name":"A","file":"a.json"},{"name":"B","file":"b.json"}]})");
    ASSERT_TRUE(runtime.loadBuildList());
    ASSERT_TRUE(runtime.loadScene("A"));
    runtime.frame(1.0f / 60);
    runtime.frame(1.0f / 60);
    gStarts = 0;
    ASSERT_TRUE(runtime.loadScene("B"));
    runtime.frame(1.0f / 60);   // the load activates at the end of this frame
    runtime.frame(1.0f / 60);   // starts run here, destruction comes at its end
    EXPECT_EQ(gStarts, 0);
    EXPECT_EQ(runtime.findPath("Twin"), nullptr);
}

// A root that keeps itself across loads in its creation leaves the scene's list of roots:
// every root after it is still created (a kept ad manager first in a scene once left the
// scene's sun unlit).
class KeepsItselfAtCreation : public Component {
public:
    void awake() override { runtime().keepAcrossLoads(gameObject()); }
};

TEST_F(SceneLoading, ARootKeptInItsCreationLeavesTheRootsAfterItCreated) {
    runtime.registry().add<KeepsItselfAtCreation>("KeepsItselfAtCreation");
    write("scenes/a.json", R"({"schemaVersion":1,"objects":[{"name":"Kept","components":[{"type":"KeepsItselfAtCreation"}]},
        {"name":"Next","components":[{"type":"Holder"}]},{"name":"Last","components":[{"type":"Holder"}]}]})");
    write("scenes/build.json", R"({"schemaVersion":1,"scenes":[{"name":"A","file":"a.json"}]})");
    ASSERT_TRUE(runtime.loadBuildList());
    ASSERT_TRUE(runtime.loadScene("A"));
    runtime.frame(1.0f / 60);
    for (const char* name : {"Next", "Last"}) {
        ASSERT_NE(runtime.findPath(name), nullptr) << name;
        EXPECT_EQ(runtime.findPath(name)->getComponent<Holder>()->awakeCount, 1) << name;
    }
}

TEST_F(SceneLoading, ABadBuildListIsRefusedWithTheFileAndThePathOfTheField) {
    struct Case { const char* text; const char* expected; };
    for (const Case& c : {Case{R"({"schemaVersion":1})", "at scenes: expected a value (the field is required)"},
                          Case{R"({"scenes":{"name":"A"}})", "at scenes: expected an array"},
                          Case{R"({"scenes":[{"name":"A"}]})", "at scenes[0].file: expected a value"},
                          Case{R"({"scenes":[{"name":"","file":"a.json"}]})", "at scenes[0].name: expected a scene name"},
                          Case{R"({"schemaVersion":2,"scenes":[]})", "schemaVersion"}}) {
        write("scenes/build.json", c.text);
        const auto r = runtime.loadBuildList();
        ASSERT_FALSE(r) << c.text;
        EXPECT_NE(r.error().find("build.json"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
    }
}

TEST_F(SceneLoading, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    std::string objects;
    for (int i = 0; i < 20; ++i) objects += fmt::format("{}{{\"name\":\"O{}\"}}", i ? "," : "", i);
    write("scenes/big.json", "{\"schemaVersion\":1,\"objects\":[" + objects + "]}");
    write("scenes/build.json", R"({"schemaVersion":1,"scenes":[{"name":"Big","file":"big.json"}]})");
    ASSERT_TRUE(runtime.loadBuildList());
    auto op = runtime.loadSceneAsync(0);
    op->allowSceneActivation = false;
    float last = 0.0f;
    for (int i = 0; i < 20; ++i) {
        runtime.frame(1.0f / 60);
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(runtime.activeScene(), nullptr);
    op->allowSceneActivation = true;
    runtime.frame(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(runtime.findPath("O19"), nullptr);
}

TEST_F(SceneLoading, AMissingSceneIsALoggedErrorAndTheActiveSceneStays) {
    write("scenes/build.json", R"({"schemaVersion":1,"scenes":[]})");
    ASSERT_TRUE(runtime.loadBuildList());
    test::ExpectLogError expected;
    EXPECT_FALSE(runtime.loadScene(3));
    EXPECT_FALSE(runtime.loadScene("Garage"));
}

}  // namespace
}  // namespace bayline
