/*
 * Holds the look of a surface as a shader name, colours, textures, numbers and keywords, and loads
 * such materials from JSON files. Each setter compares first and calls touch() only for a real
 * change, so repeated writes of the same value cost little. Loading reads a MaterialFile, whose
 * rules are in validate, and then fills a new Material through those same setters.
 * addMaterialLoader ties this to the asset system by name.
 */
#include "platform/render/material.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/assets.hpp"
#include "platform/core/data_file.hpp"
#include "platform/render/texture.hpp"

namespace bayline::render {

namespace {
// The message in validate lists these names by hand, so a new shader has to be added there as
// well.
constexpr std::array kShaders{std::string_view("Standard"), std::string_view("Unlit"),
                              std::string_view("Transparent"), std::string_view("CarPaint")};
}  // namespace

Material::Material(std::string materialName) : name(std::move(materialName)) {}

// Copies the look of another material under a new name. Textures are shared with the original, not
// duplicated, while later changes to either material's own properties leave the other alone. A new
// member that belongs to the look must be added to this list.
Material::Material(const Material& other, std::string materialName)
    : name(std::move(materialName)),
      shader_(other.shader_),
      color_(other.color_),
      mainTextureScale_(other.mainTextureScale_),
      mainTextureOffset_(other.mainTextureOffset_),
      floats_(other.floats_),
      colors_(other.colors_),
      textures_(other.textures_),
      keywords_(other.keywords_),
      transparent_(other.transparent_),
      renderQueue_(other.renderQueue_) {}

// Takes any name; the check against the known shaders is made in validate, for material files
// only.
void Material::setShader(std::string shader) {
    if (shader == shader_) return;
    shader_ = std::move(shader);
    touch();
}

void Material::setColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    touch();
}

void Material::setMainTextureScale(glm::vec2 scale) {
    if (scale == mainTextureScale_) return;
    mainTextureScale_ = scale;
    touch();
}

void Material::setMainTextureOffset(glm::vec2 offset) {
    if (offset == mainTextureOffset_) return;
    mainTextureOffset_ = offset;
    touch();
}

void Material::setFloat(std::string_view property, float value) {
    // The search works on the string view itself, so a string is built only when a property is
    // first added.
    auto it = floats_.find(property);
    if (it != floats_.end()) {
        // Game code writes the same value every frame (brake lights held on); that costs nothing.
        if (it->second == value) return;
        it->second = value;
    } else {
        floats_.emplace(std::string(property), value);
    }
    touch();
}

float Material::getFloat(std::string_view property) const {
    auto it = floats_.find(property);
    // An unset property reads as 0, the same as one set to 0; hasProperty tells them apart.
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setColor(std::string_view property, const Color& value) {
    // "_Color" is the main colour under its shader name; keep one source for it.
    if (property == kColor) return setColor(value);
    // The tables are separate for each kind of value, so one name can hold a number, a colour and
    // a texture side by side.
    auto it = colors_.find(property);
    if (it != colors_.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        colors_.emplace(std::string(property), value);
    }
    touch();
}

Color Material::getColor(std::string_view property) const {
    // Reads from the same place that setColor writes to, so "_Color" and the main colour cannot
    // drift apart. Other names that were never set give a clear colour.
    if (property == kColor) return color_;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

// A null texture is stored like any other: the property then counts as declared for hasProperty,
// although getTexture returns null for it. Textures are compared by pointer, so a different object
// with equal pixels is a change.
void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    auto it = textures_.find(property);
    if (it != textures_.end()) {
        if (it->second == texture) return;
        it->second = std::move(texture);
    } else {
        textures_.emplace(std::string(property), std::move(texture));
    }
    touch();
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::hasProperty(std::string_view property) const {
    // The main colour always exists, so "_Color" is reported even if nobody set it. Keywords are
    // not properties and are not searched.
    return property == kColor || floats_.contains(property) || colors_.contains(property) ||
           textures_.contains(property);
}

void Material::enableKeyword(std::string_view keyword) {
    // insert reports whether the keyword was new, so enabling it twice touches the material once.
    if (keywords_.insert(std::string(keyword)).second) touch();
}

void Material::disableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    touch();
}

bool Material::isKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

void Material::setTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    touch();
}

int Material::renderQueue() const {
    // A queue set by hand wins over the transparent flag. Without one the queue follows the flag,
    // so setTransparent also moves the material between the two default queues.
    if (renderQueue_) return *renderQueue_;
    return transparent_ ? render_queue::kTransparent : render_queue::kGeometry;
}

// An empty value removes the override and returns the choice to the transparent flag.
void Material::setRenderQueue(std::optional<int> queue) {
    if (queue == renderQueue_) return;
    renderQueue_ = queue;
    touch();
}

bool isKnownShader(std::string_view shader) {
    return std::find(kShaders.begin(), kShaders.end(), shader) != kShaders.end();
}

// ---------------------------------------------------------------- material files

namespace {

// A material file as written; made into a Material once it is read and sound.
struct MaterialFile {
    static constexpr SchemaVersion kSchemaVersion{1};

    // These defaults describe a plain white, opaque Standard material with its texture at normal
    // scale.
    std::string shader = "Standard";
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    glm::vec2 mainTextureScale{1.0f};
    glm::vec2 mainTextureOffset{0.0f};
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, std::shared_ptr<Texture2D>> textures;   // null: declared, filled at run time (reflections)
    std::vector<std::string> keywords;
    bool transparent = false;
    std::optional<int> renderQueue;

    // Ties each key of the file to its member. The key names are also those that validate reports
    // problems under, so the two must be kept in step.
    static void describeFields(FieldListOf<MaterialFile> auto& f) {
        f.field("shader", &MaterialFile::shader).field("color", &MaterialFile::color);
        f.field("mainTexture", &MaterialFile::mainTexture).field("mainTextureScale", &MaterialFile::mainTextureScale);
        f.field("mainTextureOffset", &MaterialFile::mainTextureOffset).field("floats", &MaterialFile::floats);
        f.field("colors", &MaterialFile::colors).field("textures", &MaterialFile::textures);
        f.field("keywords", &MaterialFile::keywords).field("transparent", &MaterialFile::transparent);
        f.field("renderQueue", &MaterialFile::renderQueue);
    }
};

// Collects every problem instead of stopping at the first, so a file can be put right in one go.
// Each entry pairs the field with what was expected there.
std::vector<FieldError> validate(const MaterialFile& file) {
    std::vector<FieldError> problems;
    if (!isKnownShader(file.shader))
        problems.push_back({"shader", fmt::format("a known shader (Standard, Unlit, Transparent, CarPaint), not \"{}\"", file.shader)});
    auto namedProperties = [&problems](const auto& table, const char* key) {
        if (table.contains("")) problems.push_back({key, "property names that are not empty"});
    };
    namedProperties(file.floats, "floats");
    namedProperties(file.colors, "colors");
    namedProperties(file.textures, "textures");
    for (std::size_t i = 0; i < file.keywords.size(); ++i)
        if (file.keywords[i].empty()) problems.push_back({fmt::format("keywords[{}]", i), "a keyword name"});
    // The queue is checked only when the file gives one; both 0 and 5000 are allowed.
    if (file.renderQueue && (*file.renderQueue < 0 || *file.renderQueue > 5000))
        problems.push_back({"renderQueue", "a whole number from 0 to 5000"});
    return problems;
}

}  // namespace

// Builds a material from one file. A read error is passed on before any material is made, so the
// caller gets either a filled material or the reason.
Result<std::shared_ptr<Material>> loadMaterialFile(Assets& assets, const std::string& name,
                                                   const std::filesystem::path& file) {
    auto read = readDataFile<MaterialFile>(file, &assets);
    if (!read) return Error{read.error()};
    const MaterialFile& f = read.value();
    auto material = std::make_shared<Material>(name);
    material->setShader(f.shader);
    // The main colour and texture first: "_Color" or "_MainTex" in the tables names them again.
    material->setColor(f.color);
    // A file without a main texture leaves the property undeclared, whereas a null entry in the
    // textures table below declares it.
    if (f.mainTexture) material->setMainTexture(f.mainTexture);
    material->setMainTextureScale(f.mainTextureScale);
    material->setMainTextureOffset(f.mainTextureOffset);
    for (const auto& [property, value] : f.floats) material->setFloat(property, value);
    // As these come after the main colour, a "_Color" entry in the table replaces the value of the
    // "color" field.
    for (const auto& [property, value] : f.colors) material->setColor(property, value);
    for (const auto& [property, texture] : f.textures) material->setTexture(property, texture);
    for (const auto& keyword : f.keywords) material->enableKeyword(keyword);
    material->setTransparent(f.transparent);
    // Passed on even when the file gives no queue: the empty value leaves the choice to the
    // transparent flag.
    material->setRenderQueue(f.renderQueue);
    return material;
}

// Registers the loader for materials. The name "red" is read from materials/red.json under the
// asset root. Both kinds of slash are refused on every platform, so a name can only mean a file
// directly in that folder.
void addMaterialLoader(Assets& assets) {
    assets.addLoader<Material>("material", [](Assets& a, const std::string& name) -> Result<std::shared_ptr<Material>> {
        // Names come from scene files; a name that climbs out of the folder is no material.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name == "." || name == "..")
            return Error{fmt::format("\"{}\" is not a material name", name)};
        return loadMaterialFile(a, name, a.root() / "materials" / (name + ".json"));
    });
}

}  // namespace bayline::render
