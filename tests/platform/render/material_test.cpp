/*
 * Checks how materials are shared between renderers, copied on request, read from JSON and refused
 * when the JSON is wrong. The fixture writes files into a temporary asset folder, and the tests
 * load them through a scene or straight from the runtime's assets, then inspect the material or
 * the error text. Calls that return the shared asset leave a renderer's slots as they are, while
 * material() and materials() swap in copies belonging to that renderer, so the order of these
 * calls matters in the sharing tests. The last test leaves the fixture aside and loads the real
 * asset folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/runtime.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_components.hpp"
#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::render {
namespace {

// A runtime whose asset folder is a temporary one holding the materials a test writes.
class Materials : public ::testing::Test {
protected:
    // Component types and loaders are registered here, before a test can load anything. The
    // folders are created before the first write because an output file stream does not create
    // missing directories.
    Materials() : runtime(RuntimeSettings{dir.path(), true}) {
        registerRenderComponents(runtime.registry());
        addRenderLoaders(runtime.assets());
        std::filesystem::create_directories(dir.path() / "materials");
        std::filesystem::create_directories(dir.path() / "scenes");
        // The red colour and the 0.5 are the values later tests compare with to prove that the
        // shared asset was not touched.
        write("materials/Paint.json", R"({"schemaVersion": 1, "color": [1, 0, 0], "floats": {"_Intensity": 0.5}})");
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be loaded right after. The target folder must already exist.
    void write(const std::string& relative, const std::string& text) { std::ofstream(dir.path() / relative) << text; }
    // Each call overwrites the same scene file. The result is returned, not asserted, so tests of
    // broken scenes can read the error.
    Result<void> loadScene(const std::string& text) {
        write("scenes/s.json", text);
        return runtime.loadSceneFileNow(dir.path() / "scenes/s.json", "S", 0);
    }
    // Dereferences without checking, so a scene must have been loaded and the path must name an
    // object that has a MeshRenderer.
    MeshRenderer& renderer(const char* path) { return *runtime.findPath(path)->getComponent<MeshRenderer>(); }

    // Declared before the runtime: members are built in this order and destroyed in reverse, so
    // the folder exists when the runtime receives its path and outlives it.
    test::TempDir dir;
    Runtime runtime;
};

// CarA fills one slot through "material" and CarB two through "materials", so both spellings are
// covered and all three slots name the same asset.
constexpr const char* kTwoCars = R"({"schemaVersion": 1, "objects": [
    {"name": "CarA", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Paint"}]},
    {"name": "CarB", "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["Paint", "Paint"]}]}]})";

TEST_F(Materials, PaintingOneRendererLeavesTheSharedAssetAndOtherRenderersAlone) {
    ASSERT_TRUE(loadScene(kTwoCars));
    MeshRenderer& a = renderer("CarA");
    MeshRenderer& b = renderer("CarB");
    // Taken before the first material() call, which replaces what sharedMaterial() returns for
    // this renderer.
    const auto shared = a.sharedMaterial();
    ASSERT_EQ(shared, b.sharedMaterial());   // one asset, loaded once

    // The first call makes the copy and the next one returns it again. A fresh copy per call would
    // lose the green before the float is written.
    a.material()->setColor(Color::green());
    a.material()->setFloat("_Intensity", 0.1f);

    EXPECT_EQ(a.material()->color(), Color::green());
    EXPECT_FLOAT_EQ(a.material()->getFloat("_Intensity"), 0.1f);
    EXPECT_EQ(a.material(), a.sharedMaterial());   // the copy is what this renderer now draws
    EXPECT_NE(a.sharedMaterial(), shared);
    // The asset still holds the red and the 0.5 from Paint.json, so the two writes above reached
    // only CarA's copy.
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(shared->getFloat("_Intensity"), 0.5f);
    EXPECT_EQ(b.sharedMaterial()->color(), (Color{1, 0, 0, 1}));
    // A renderer loaded later still gets the untouched asset.
    EXPECT_EQ(runtime.assets().load<Material>("Paint").value(), shared);
}

TEST_F(Materials, EditingTheSharedAssetRepaintsEveryRendererWithoutACopy) {
    ASSERT_TRUE(loadScene(kTwoCars));
    // Writes through the shared pointer, so no slot is replaced and CarB sees white in its second
    // slot as well.
    renderer("CarA").sharedMaterial()->setColor(Color::white());
    EXPECT_EQ(renderer("CarB").sharedMaterials()[1]->color(), Color::white());
    // Comes after the colour check because materials() swaps CarB's slots for copies. Both slots
    // named the same asset, yet each gets its own copy, so painting one leaves the other alone.
    ASSERT_EQ(renderer("CarB").materials().size(), 2u);
    EXPECT_NE(renderer("CarB").materials()[0], renderer("CarB").materials()[1]);   // one copy per slot
}

TEST_F(Materials, AMaterialTakenFromTheRendererCanBePutBackWithoutAnotherCopy) {
    // The blink of a crash: keep the body's own material, show a red one, restore.
    ASSERT_TRUE(loadScene(kTwoCars));
    MeshRenderer& a = renderer("CarA");
    // Holding this pointer keeps the renderer's copy alive while the red material takes its slot.
    auto own = a.material();
    auto red = std::make_shared<Material>("Red");
    a.setMaterial(red);
    EXPECT_EQ(a.sharedMaterial(), red);
    EXPECT_NE(a.material(), red);   // asking for the renderer's material copies the red one
    EXPECT_EQ(red->name, "Red");
    // The renderer has to recognise its earlier copy as its own. If it copied again, later changes
    // made through the held pointer would no longer show on the object.
    a.setMaterial(own);
    EXPECT_EQ(a.material(), own);
}

TEST_F(Materials, NamedPropertiesReadZeroUntilSetAndSameValueWritesAreFree) {
    Material m("M");
    EXPECT_FALSE(m.hasProperty("_Intensity"));
    EXPECT_FLOAT_EQ(m.getFloat("_Intensity"), 0.0f);
    m.setFloat("_Intensity", 0.45f);
    // The version moves only when a value really changes: writing 0.45 again leaves it alone,
    // while going from 0.45 to 0 raises it.
    const auto version = m.version();
    m.setFloat("_Intensity", 0.45f);   // a brake held on writes this every frame
    EXPECT_EQ(m.version(), version);
    m.setFloat("_Intensity", 0.0f);
    EXPECT_GT(m.version(), version);
    // A property set to 0 still exists, although getFloat gives the same 0 for one that was never
    // set.
    EXPECT_TRUE(m.hasProperty("_Intensity"));

    m.setColor("_Color", Color::green());   // the main colour under its shader name
    EXPECT_EQ(m.color(), Color::green());
    m.enableKeyword("_EMISSION");
    EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
    m.disableKeyword("_EMISSION");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));

    // The queue follows the transparency flag until a number is set. After that the number wins:
    // 2450 is reported although the material is still transparent.
    EXPECT_EQ(m.renderQueue(), render_queue::kGeometry);
    m.setTransparent(true);
    EXPECT_EQ(m.renderQueue(), render_queue::kTransparent);
    m.setRenderQueue(2450);
    EXPECT_EQ(m.renderQueue(), 2450);
}

TEST_F(Materials, FileFieldsAllArriveInTheMaterial) {
    // Sets nearly every kind of field at once, with values chosen so that one that was dropped or
    // mixed up with another shows in the checks below.
    write("materials/Full.json", R"({"schemaVersion": 1, "shader": "Transparent", "color": [0.1, 0.2, 0.3, 0.4],
        "mainTextureScale": [2, 3], "floats": {"_Glossiness": 0.9}, "colors": {"_EmissionColor": [1, 1, 0]},
        "textures": {"_ReflectionTex": null}, "keywords": ["_EMISSION"], "transparent": true, "renderQueue": 3100})");
    auto m = runtime.assets().load<Material>("Full");
    ASSERT_TRUE(m) << m.error();
    const Material& full = *m.value();
    EXPECT_EQ(full.shader(), "Transparent");
    EXPECT_EQ(full.color(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(full.mainTextureScale(), glm::vec2(2, 3));
    EXPECT_FLOAT_EQ(full.getFloat("_Glossiness"), 0.9f);
    // The file gives three numbers for this colour, and the missing alpha is filled in as 1.
    EXPECT_EQ(full.getColor("_EmissionColor"), (Color{1, 1, 0, 1}));
    EXPECT_TRUE(full.hasProperty("_ReflectionTex"));   // declared, filled at run time
    EXPECT_TRUE(full.isKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(full.transparent());
    // The explicit number is kept even though the same file also sets "transparent".
    EXPECT_EQ(full.renderQueue(), 3100);
}

// One broken file. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores; the fragment is the piece of the error text that must appear.
struct BadMaterial {
    const char* name;
    const char* json;
    const char* expectedFragment;
};

// Every parameter runs with a new fixture, so each case has its own folder and assets and cannot
// be handed a Bad material left by another.
class MaterialFileErrors : public Materials, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(MaterialFileErrors, NameTheFileAndTheField) {
    const BadMaterial& c = GetParam();
    write("materials/Bad.json", c.json);
    auto m = runtime.assets().load<Material>("Bad");
    ASSERT_FALSE(m);
    EXPECT_NE(m.error().find("Bad.json"), std::string::npos) << m.error();
    EXPECT_NE(m.error().find(c.expectedFragment), std::string::npos) << m.error();
}

// Fragments begin with the path to the faulty value: dots lead into objects and brackets hold an
// index counted from 0, so the "x" in [1, "x", 0] is reported at colors._EmissionColor[1]. Queue
// values are tried as a fraction, as null and at 5001, one past the limit. Some fragments stop
// early because only the part shown is compared.
INSTANTIATE_TEST_SUITE_P(
    Files, MaterialFileErrors,
    ::testing::Values(
        BadMaterial{"NotJson", R"({"schemaVersion": 1,)", "not valid JSON"},
        BadMaterial{"NotAnObject", R"([1])", "at (top): expected an object"},
        BadMaterial{"NoVersion", R"({"color": [1, 1, 1]})", "at schemaVersion: expected schema version 1"},
        BadMaterial{"FutureVersion", R"({"schemaVersion": 2})", "at schemaVersion: expected schema version 1"},
        BadMaterial{"ShaderAsNumber", R"({"schemaVersion": 1, "shader": 3})", "at shader: expected a string"},
        BadMaterial{"UnknownShader", R"({"schemaVersion": 1, "shader": "Toon"})", "at shader: expected a known shader"},
        BadMaterial{"ShortColour", R"({"schemaVersion": 1, "color": [1, 0]})", "at color: expected an array of 3 to 4 numbers"},
        BadMaterial{"MainTextureAsNumber", R"({"schemaVersion": 1, "mainTexture": 1})", "at mainTexture: expected an asset name"},
        BadMaterial{"MissingTexture", R"({"schemaVersion": 1, "mainTexture": "plate"})",
                    "at mainTexture: expected a loadable asset"},
        BadMaterial{"Scale", R"({"schemaVersion": 1, "mainTextureScale": [1, 2, 3]})",
                    "at mainTextureScale: expected an array of 2 numbers"},
        BadMaterial{"Offset", R"({"schemaVersion": 1, "mainTextureOffset": "0 0"})", "at mainTextureOffset: expected an array of 2"},
        BadMaterial{"FloatsNotObject", R"({"schemaVersion": 1, "floats": [0.5]})", "at floats: expected an object"},
        BadMaterial{"FloatAsText", R"({"schemaVersion": 1, "floats": {"_Intensity": "high"}})",
                    "at floats._Intensity: expected a number (found a string)"},
        BadMaterial{"EmptyFloatName", R"({"schemaVersion": 1, "floats": {"": 1}})", "at floats: expected property names that are not empty"},
        BadMaterial{"NamedColour", R"({"schemaVersion": 1, "colors": {"_EmissionColor": [1, "x", 0]}})",
                    "at colors._EmissionColor[1]: expected a number"},
        BadMaterial{"EmptyColourName", R"({"schemaVersion": 1, "colors": {"": [1, 1, 1]}})", "at colors: expected property names"},
        BadMaterial{"TextureAsNumber", R"({"schemaVersion": 1, "textures": {"_DetailTex": 2}})",
                    "at textures._DetailTex: expected an asset name"},
        BadMaterial{"MissingNamedTexture", R"({"schemaVersion": 1, "textures": {"_DetailTex": "nothing"}})",
                    "at textures._DetailTex: expected a loadable asset"},
        BadMaterial{"EmptyTextureName", R"({"schemaVersion": 1, "textures": {"": null}})", "at textures: expected property names"},
        BadMaterial{"KeywordsNotArray", R"({"schemaVersion": 1, "keywords": "_EMISSION"})", "at keywords: expected an array"},
        BadMaterial{"Keyword", R"({"schemaVersion": 1, "keywords": ["_EMISSION", 3]})", "at keywords[1]: expected a string"},
        BadMaterial{"EmptyKeyword", R"({"schemaVersion": 1, "keywords": [""]})", "at keywords[0]: expected a keyword name"},
        BadMaterial{"TransparentAsNumber", R"({"schemaVersion": 1, "transparent": 1})", "at transparent: expected a boolean"},
        BadMaterial{"Queue", R"({"schemaVersion": 1, "renderQueue": 2000.5})", "at renderQueue: expected a whole number"},
        BadMaterial{"QueueNull", R"({"schemaVersion": 1, "renderQueue": null})", "at renderQueue: expected a whole number"},
        BadMaterial{"QueueTooHigh", R"({"schemaVersion": 1, "renderQueue": 5001})",
                    "at renderQueue: expected a whole number from 0 to 5000"},
        BadMaterial{"Typo", R"({"schemaVersion": 1, "colour": [1, 1, 1]})", "at colour: expected a known field: one of shader, color"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Materials, ASceneNamingABrokenMaterialStopsWithTheMaterialsProblem) {
    write("materials/Bad.json", R"({"schemaVersion": 1, "floats": {"_Intensity": true}})");
    // Declared before the load so that it is in scope while the broken scene is read.
    test::ExpectLogError expected;
    auto r = loadScene(R"({"schemaVersion": 1, "objects": [
        {"name": "Car", "components": [{"type": "MeshRenderer", "material": "Bad"}]}]})");
    ASSERT_FALSE(r);
    // The error must carry both places: where the scene names the material, and which field inside
    // the material is wrong. The field holds true, which does not pass as a number.
    EXPECT_NE(r.error().find("objects[0].components[0].material"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("floats._Intensity"), std::string::npos) << r.error();
}

TEST_F(Materials, NamesThatLeaveTheMaterialFolderAreRefused) {
    // This file really exists one level above the materials folder, so "../Outside" must be
    // refused for its name and not because nothing is there.
    write("Outside.json", R"({"schemaVersion": 1})");
    for (const char* name : {"../Outside", "", "sub/Paint", ".."}) {
        auto m = runtime.assets().load<Material>(name);
        EXPECT_FALSE(m) << name;
    }
}

TEST_F(Materials, MeshNamesMustBePrimitivesOrModelFiles) {
    std::filesystem::create_directories(dir.path() / "models");
    // The model holds no geometry, only an object name, which is enough for the scene below to
    // accept it as a mesh file.
    write("models/sedan.obj", "o sedan\n");
    test::ExpectLogError expected;
    EXPECT_TRUE(loadScene(R"({"schemaVersion": 1, "objects": [{"name": "A", "components": [
        {"type": "MeshRenderer", "mesh": "capsule"}, {"type": "MeshRenderer", "mesh": "sedan.obj"}]}]})"));
    // A misspelt primitive, a path that does lead to the existing model but leaves the folder on
    // the way, and a file that is not there. The loop reuses the runtime that has already loaded a
    // good scene.
    for (const char* bad : {"bxo", "../models/sedan.obj", "missing.obj"}) {
        auto r = loadScene(std::string(R"({"schemaVersion": 1, "objects": [{"name": "A", "components": [
            {"type": "MeshRenderer", "mesh": ")") + bad + R"("}]}]})");
        ASSERT_FALSE(r) << bad;
        EXPECT_NE(r.error().find("MeshRenderer on \"A\" is refused"), std::string::npos) << r.error();
    }
}

// Every material the game ships loads.
TEST(ShippedMaterials, AllLoad) {
    // Works without a runtime, so the loaders have to be added by hand before the first load.
    Assets assets(BAYLINE_ASSET_DIR);
    addRenderLoaders(assets);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BAYLINE_ASSET_DIR) / "materials")) {
        if (entry.path().extension() != ".json") continue;
        // Assets are loaded by bare name, so "BrakeLight.json" is asked for as "BrakeLight". A
        // failed load is only recorded, and the loop goes on to report the other broken files too.
        auto m = assets.load<Material>(entry.path().stem().string());
        EXPECT_TRUE(m) << m.error();
        ++count;
    }
    // Without this, a folder holding no JSON files would pass with nothing checked.
    EXPECT_GT(count, 0);
    EXPECT_TRUE(assets.load<Material>("BrakeLight").value()->hasProperty("_Intensity"));
}

}  // namespace
}  // namespace bayline::render
