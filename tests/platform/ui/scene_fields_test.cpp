/*
 * Checks that a scene with one bad UI field fails to load with an error naming the file and the
 * culprit. A parameter supplies the faulty component, which is spliced into an otherwise fixed
 * scene, written to a temporary directory and loaded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"
#include "ui_test_support.hpp"

namespace bayline::ui::test {
namespace {

struct BadField {
    const char* component;   // one component of an object under the canvas
    const char* mentions;    // what the error must name besides the file
};

class MalformedUiScene : public UiTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(MalformedUiScene, NamesTheFileAndTheField) {
    bayline::test::TempDir dir;
    const auto file = dir.path() / "panel.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(file) << R"({"schemaVersion": 1, "objects": [{"name": "Probe", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Control", "components": [{"type": "RectTransform"}, {"type": "Image"}, )"
                        << GetParam().component << "]}]}]}";
    // Must be in place before the load, which is where the error arises.
    bayline::test::ExpectLogError expected;
    auto r = runtime.loadSceneFileNow(file, "Panel", 0);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("panel.json"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(GetParam().mentions), std::string::npos) << r.error();
}

// Each component is well-formed JSON with one wrong value: an unknown name, a missing operation or
// target, or text for a number.
INSTANTIATE_TEST_SUITE_P(Fields, MalformedUiScene, ::testing::Values(
    BadField{R"({"type": "EventTrigger", "triggers": [{"eventID": "PointerPress"}]})", "triggers[0].eventID"},
    BadField{R"({"type": "Text", "alignment": "Centre"})", "alignment"},
    BadField{R"({"type": "Button", "onClick": [{"target": "Probe", "call": "Probe.press"}]})", "onClick[0].call"},
    BadField{R"({"type": "Toggle", "onValueChanged": [{"target": "Nowhere", "call": "Probe.onBool"}]})", "Nowhere"},
    BadField{R"({"type": "Slider", "value": "half"})", "value"}));

}  // namespace
}  // namespace bayline::ui::test
