// The JSON writer lays files out as a person writes them, and what it writes reads back
// to the same tree.
#include <gtest/gtest.h>

#include "json_writer.hpp"

namespace bayline::tools {
namespace {

// Parses text that ought to be valid JSON. A failure is recorded without stopping the test, which
// goes on with a default Value; the error is only asked for when parsing failed, because the
// message is built only then.
Value parsed(const std::string& text) {
    auto v = parseJson(text);
    EXPECT_TRUE(v) << v.error();
    return v ? v.value() : Value();
}

// One document and the exact text the writer must give for it. The outermost object puts each key
// on its own line even when everything would fit on one: the two keys of the first case make four
// lines with the braces. Nested values stay on one line as long as they fit.
struct Layout {
    // Ends up in the name of the test, so it must be unique and free of spaces and punctuation.
    const char* name;
    const char* input;      // compact JSON
    const char* expected;   // as written
};

class JsonLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(JsonLayout, KeepsShortValuesOnOneLineAndBreaksLongOnes) {
    const Value value = parsed(GetParam().input);
    const std::string text = prettyJson(value);
    EXPECT_EQ(text, GetParam().expected);
    // Both trees go through the same toJson, so the added line breaks cannot make a difference.
    // This also catches an expected text that was itself typed wrong: if it and the writer both
    // dropped an element, the check above would pass and this one would fail.
    EXPECT_EQ(parsed(text).toJson(), value.toJson()) << "the layout changes nothing that is read";
}

// The parser reads keys in sorted order, so the inputs are written sorted.
INSTANTIATE_TEST_SUITE_P(Cases, JsonLayout, ::testing::Values(
    Layout{"DocumentFieldsEachStartALine", R"({"name": "A", "schemaVersion": 1})",
           "{\n  \"name\": \"A\",\n  \"schemaVersion\": 1\n}\n"},
    Layout{"VectorsAndShortObjectsStayOnOneLine",
           R"({"object": {"name": "Box", "transform": {"position": [0, 1.5, -3], "scale": [2, 2, 2]}}})",
           "{\n  \"object\": {\"name\": \"Box\", \"transform\": {\"position\": [0, 1.5, -3], \"scale\": [2, 2, 2]}}\n}\n"},
    // 121 columns with its comma: one too many, so the object opens up; last in its
    // object it has no comma and fits.
    Layout{"AnObjectOneColumnTooLongOpensUp", R"({"a": {"list": [{"k": 1}], "text": "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}, "b": 2})",
           "{\n  \"a\": {\n    \"list\": [{\"k\": 1}],\n    \"text\": \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\n  },\n  \"b\": 2\n}\n"},
    Layout{"TheSameObjectFitsWithoutTheComma", R"({"B": 2, "a": {"list": [{"k": 1}], "text": "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}})",
           "{\n  \"B\": 2,\n  \"a\": {\"list\": [{\"k\": 1}], \"text\": \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}\n}\n"},
    Layout{"ALongObjectOfOneLinersIsFilledUnderItsFirstKey",
           R"({"components": [{"anchorMax": [0.5, 0.5], "anchorMin": [0.5, 0.5], "anchoredPosition": [0, 170], "pivot": [0.5, 0.5], "sizeDelta": [700, 70], "type": "RectTransform"}, {"type": "Image"}]})",
           "{\n  \"components\": [\n"
           "    {\"anchorMax\": [0.5, 0.5], \"anchorMin\": [0.5, 0.5], \"anchoredPosition\": [0, 170], \"pivot\": [0.5, 0.5],\n"
           "     \"sizeDelta\": [700, 70], \"type\": \"RectTransform\"},\n"
           "    {\"type\": \"Image\"}\n  ]\n}\n"},
    Layout{"ALongListOfObjectsTakesALineEach",
           R"({"onClick": [{"call": "ClickSoundScript.btnOnClick", "target": "Sounds/Click"}, {"call": "LevelManager.onResume", "target": "LevelManager"}]})",
           "{\n  \"onClick\": [\n    {\"call\": \"ClickSoundScript.btnOnClick\", \"target\": \"Sounds/Click\"},\n"
           "    {\"call\": \"LevelManager.onResume\", \"target\": \"LevelManager\"}\n  ]\n}\n"},
    Layout{"ALongArrayIsFilledUnderItsFirstElement",
           R"({"gears": [0.15, 0.13, 0.11, 0.1, 0.09, 0.08, 0.07, 0.06, 0.055, 0.05, 0.15, 0.13, 0.11, 0.1, 0.09, 0.08, 0.07, 0.06, 0.055, 0.05, 0.15, 0.13, 0.11, 0.1, 0.09]})",
           "{\n  \"gears\": [0.15, 0.13, 0.11, 0.1, 0.09, 0.08, 0.07, 0.06, 0.055, 0.05, 0.15, 0.13, 0.11, 0.1, 0.09, 0.08, "
           "0.07, 0.06,\n            0.055, 0.05, 0.15, 0.13, 0.11, 0.1, 0.09]\n}\n"},
    // Filled, the object would hold a line too long; opened up, the array fills under its key.
    Layout{"AnEntryTooLongToFillOpensTheObject",
           R"({"car": {"Wheel_Colliders": ["WheelColliders/FrontLeft", "WheelColliders/FrontRight", "WheelColliders/RearLeft", "WheelColliders/RearRight"], "type": "VehicleController2017"}})",
           "{\n  \"car\": {\n    \"Wheel_Colliders\": [\"WheelColliders/FrontLeft\", \"WheelColliders/FrontRight\", "
           "\"WheelColliders/RearLeft\",\n                        \"WheelColliders/RearRight\"],\n"
           "    \"type\": \"VehicleController2017\"\n  }\n}\n"},
    Layout{"EmptyContainersAndText", R"({"children": [], "fields": {}, "text": "caf\u00e9 \"quoted\""})",
           "{\n  \"children\": [],\n  \"fields\": {},\n  \"text\": \"caf\u00e9 \\\"quoted\\\"\"\n}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bayline::tools
