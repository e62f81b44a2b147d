// Data files read into records: the fields a record lists, its schema version, its own
// validate, and errors that name the file, the JSON path and what was expected.
#include "platform/core/data_file.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace bayline {
namespace {

// A base record whose fields a derived record shares, as a level map's bay is a pose.
struct Part {
    std::string name;
    // The value a record keeps when its file leaves the field out.
    float weight = 1.0f;

    // A template over the owner, because FieldList<Wheel> is a different type from
    // FieldList<Part>. This way a derived record can pass its own list and have the base fields
    // added to it.
    template <typename Owner>
        requires std::derived_from<Owner, Part>
    static void describeFields(FieldList<Owner>& f) {
        f.required("name", &Part::name).field("weight", &Part::weight);
    }
};

struct Wheel : Part {
    bool spare = false;

    static void describeFields(FieldListOf<Wheel> auto& f) {
        // Without this call a wheel's name and weight would not be in its list, and a file that
        // gives them would be refused for unknown fields.
        Part::describeFields(f);
        f.field("spare", &Wheel::spare);
    }
};

struct Kit {
    // A file must state exactly this version. Leaving it out is an error too, as the NoVersion
    // case shows.
    static constexpr SchemaVersion kSchemaVersion{2};
    std::string title;
    // Stays empty when the file has no price. An explicit null is not a way to say so: the
    // NullOptional case is refused.
    std::optional<int> price;
    std::map<std::string, float> tags;
    std::vector<Wheel> wheels;

    static void describeFields(FieldListOf<Kit> auto& f) {
        // The order matters to the tests: the error for an unknown field lists the names as they
        // are given here.
        f.required("title", &Kit::title).field("price", &Kit::price).field("tags", &Kit::tags).field("wheels", &Kit::wheels);
    }
};

// Called by readDataDocument, not by the tests. Each entry pairs a JSON path with the words that
// follow "expected", so {"price", "a price from 0"} is reported as "at price: expected a price
// from 0".
std::vector<FieldError> validate(const Kit& kit) {
    std::vector<FieldError> problems;
    // An absent price is fine, so it is tested for before its value is read.
    if (kit.price && *kit.price < 0) problems.push_back({"price", "a price from 0"});
    // The index goes into the path, counted from 0 as in the JSON. The negated comparison also
    // catches a weight that is not a number, which "<= 0" would let through.
    for (std::size_t i = 0; i < kit.wheels.size(); ++i)
        if (!(kit.wheels[i].weight > 0.0f)) problems.push_back({fmt::format("wheels[{}].weight", i), "a weight above 0"});
    return problems;
}

// Parses and then converts, passing a parse error on as it is. No file is involved: "kit.json" is
// just the label that errors carry.
Result<Kit> read(std::string_view text) {
    auto document = parseJson(text);
    if (!document) return Error{document.error()};
    return readDataDocument<Kit>(document.value(), "kit.json");
}

TEST(DataFile, ReadsEveryListedFieldIncludingTheBaseRecordsAndKeepsDefaultsForTheRest) {
    auto kit = read(R"({"schemaVersion": 2, "title": "Sport", "price": 40, "tags": {"red": 0.5},
                        "wheels": [{"name": "front", "weight": 9, "spare": true}, {"name": "back"}]})");
    ASSERT_TRUE(kit) << kit.error();
    EXPECT_EQ(kit->title, "Sport");
    EXPECT_EQ(kit->price, 40);
    EXPECT_FLOAT_EQ(kit->tags.at("red"), 0.5f);
    ASSERT_EQ(kit->wheels.size(), 2u);
    EXPECT_EQ(kit->wheels[0].name, "front");
    EXPECT_FLOAT_EQ(kit->wheels[0].weight, 9.0f);
    EXPECT_TRUE(kit->wheels[0].spare);
    // The second wheel gives only its name, so weight and spare keep the defaults of their
    // records.
    EXPECT_FLOAT_EQ(kit->wheels[1].weight, 1.0f);
    EXPECT_FALSE(kit->wheels[1].spare);

    auto bare = read(R"({"schemaVersion": 2, "title": "Bare"})");
    ASSERT_TRUE(bare) << bare.error();
    EXPECT_FALSE(bare->price);
}

TEST(DataFile, WhatARecordWritesReadsBackWithItsSchemaVersion) {
    for (const char* text : {R"({"schemaVersion": 2, "title": "Sport", "price": 3, "wheels": [{"name": "front", "spare": true}]})",
                             R"({"schemaVersion": 2, "title": "No price"})"}) {
        auto kit = read(text);
        ASSERT_TRUE(kit) << kit.error();
        // The writer has to put the schema version in by itself, because a document without one
        // would be refused here.
        auto again = readDataDocument<Kit>(Codec<Kit>::write(kit.value()), "written");
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(again->title, kit->title);
        // In the second text both prices are empty and compare equal. Had the empty price been
        // written as null, reading it back would have failed.
        EXPECT_EQ(again->price, kit->price);
        // Must stop the test on a mismatch, as the loop below indexes both lists by one size.
        ASSERT_EQ(again->wheels.size(), kit->wheels.size());
        for (std::size_t i = 0; i < kit->wheels.size(); ++i) EXPECT_EQ(again->wheels[i].spare, kit->wheels[i].spare);
    }
}

struct BadFile {
    const char* name;
    const char* text;
    const char* message;   // expected in the error
};

class DataFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(DataFileErrors, NameTheFileThePathAndWhatWasExpected) {
    auto kit = read(GetParam().text);
    ASSERT_FALSE(kit) << GetParam().text;
    EXPECT_NE(kit.error().find(GetParam().message), std::string::npos) << kit.error();
}

// Values are not converted to fit: the text "2" is no version and the number 1 is no boolean.
// Paths reach into lists by index and into tables by key, as in wheels[0].name and tags.red.
INSTANTIATE_TEST_SUITE_P(Cases, DataFileErrors, ::testing::Values(
    BadFile{"NotAnObject", "[]", "kit.json: at (top): expected an object (found an array)"},
    BadFile{"NoVersion", R"({"title": "x"})", "kit.json: at schemaVersion: expected schema version 2"},
    // The version is checked first: an older file need not fit the record at all.
    BadFile{"OlderVersion", R"({"schemaVersion": 1, "name": "x"})", "at schemaVersion: expected schema version 2"},
    BadFile{"VersionAsText", R"({"schemaVersion": "2", "title": "x"})", "at schemaVersion: expected schema version 2"},
    BadFile{"MissingRequired", R"({"schemaVersion": 2})", "kit.json: at title: expected a value (the field is required)"},
    BadFile{"MissingBaseField", R"({"schemaVersion": 2, "title": "x", "wheels": [{"weight": 2}]})",
            "at wheels[0].name: expected a value (the field is required)"},
    BadFile{"UnknownField", R"({"schemaVersion": 2, "title": "x", "colour": 1})",
            "at colour: expected a known field: one of title, price, tags, wheels"},
    BadFile{"NumberAsBoolean", R"({"schemaVersion": 2, "title": "x", "wheels": [{"name": "a", "spare": 1}]})",
            "at wheels[0].spare: expected a boolean (found a number)"},
    BadFile{"NullOptional", R"({"schemaVersion": 2, "title": "x", "price": null})", "at price: expected a whole number (found null)"},
    BadFile{"TableNotObject", R"({"schemaVersion": 2, "title": "x", "tags": [1]})", "at tags: expected an object of named entries"},
    BadFile{"TableEntry", R"({"schemaVersion": 2, "title": "x", "tags": {"red": "high"}})", "at tags.red: expected a number"},
    BadFile{"Validate", R"({"schemaVersion": 2, "title": "x", "price": -1})", "kit.json: at price: expected a price from 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFile, ValidateReportsEveryProblemOnALineOfItsOwn) {
    auto kit = read(R"({"schemaVersion": 2, "title": "x", "price": -1, "wheels": [{"name": "a", "weight": 0}]})");
    ASSERT_FALSE(kit);
    // The whole text is compared, which fixes the order (as validate adds the problems) and the
    // single line break between them, with none at the end.
    EXPECT_EQ(kit.error(),
              "kit.json: at price: expected a price from 0\n"
              "kit.json: at wheels[0].weight: expected a weight above 0");
}

TEST(DataFile, AFileIsNamedByItsPathAndUnreadableOrBrokenFilesAreRefused) {
    test::TempDir dir;
    const auto file = dir.path() / "kit.json";
    // The folder exists but the file has not been written yet.
    EXPECT_NE(readDataFile<Kit>(file).error().find("kit.json: cannot be read"), std::string::npos);
    // Each write opens the file afresh, which empties it, and closes it at the end of the
    // statement, so the next read sees just this text.
    std::ofstream(file) << R"({"schemaVersion": 2,)";
    EXPECT_NE(readDataFile<Kit>(file).error().find("not valid JSON"), std::string::npos);
    std::ofstream(file) << R"({"schemaVersion": 2, "title": 7})";
    auto kit = readDataFile<Kit>(file);
    ASSERT_FALSE(kit);
    // Here the label is the full path that was passed in, not the bare file name.
    EXPECT_EQ(kit.error(), file.string() + ": at title: expected a string (found a number)");
}

}  // namespace
}  // namespace bayline
