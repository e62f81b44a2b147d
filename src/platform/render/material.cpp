#include "platform/render/material.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/assets.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/value.hpp"
#include "platform/render/texture.hpp"

namespace bayline::render {

namespace {
constexpr int kSchemaVersion = 1;
constexpr std::array kShaders{std::string_view("Standard"), std::string_view("Unlit"),
                              std::string_view("Transparent"), std::string_view("CarPaint")};
}  // namespace

Material::Material(std::string materialName) : name(std::move(materialName)) {}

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
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setColor(std::string_view property, const Color& value) {
    // "_Color" is the main colour under its shader name; keep one source for it.
    if (property == kColor) return setColor(value);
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
    if (property == kColor) return color_;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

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
    return property == kColor || floats_.contains(property) || colors_.contains(property) ||
           textures_.contains(property);
}

void Material::enableKeyword(std::string_view keyword) {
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
    if (renderQueue_) return *renderQueue_;
    return transparent_ ? render_queue::kTransparent : render_queue::kGeometry;
}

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

struct FileReader {
    std::string file;

    [[nodiscard]] Error fail(const JsonPath& path, const std::string& expected) const {
        return Error{fmt::format("{}: at {}: expected {}", file, path.str().empty() ? "(top)" : path.str(), expected)};
    }
    [[nodiscard]] Error fail(const FieldError& e) const {
        return Error{fmt::format("{}: at {}: expected {}", file, e.path, e.expected)};
    }
};

std::optional<FieldError> readColour(Color& out, const Value& v, const JsonPath& p) {
    float f[4] = {0, 0, 0, 1};
    if (auto e = detail::readFloats<4>(f, v, p, 3)) return e;
    out = Color{f[0], f[1], f[2], f[3]};
    return std::nullopt;
}

// Reads {"name": value, ...} through one reader per entry.
template <typename F>
std::optional<FieldError> readTable(const Value& v, const JsonPath& p, F&& perEntry) {
    if (!v.isObject()) return expect(p, "an object of named properties", v);
    for (const auto& [key, value] : v.asObject()) {
        if (key.empty()) return FieldError{p.str(), "property names that are not empty"};
        if (auto e = perEntry(key, value, p.key(key))) return e;
    }
    return std::nullopt;
}

Result<std::shared_ptr<Texture>> loadTexture(Assets& assets, const std::string& name, const JsonPath& p,
                                             const FileReader& r) {
    auto texture = assets.load<Texture2D>(name);
    if (!texture) return r.fail(p, fmt::format("a loadable texture: {}", texture.error()));
    return std::static_pointer_cast<Texture>(texture.value());
}

}  // namespace

Result<std::shared_ptr<Material>> loadMaterialFile(Assets& assets, const std::string& name,
                                                   const std::filesystem::path& file) {
    auto doc = loadJsonFile(file);
    if (!doc) return Error{doc.error()};
    const FileReader r{file.string()};
    const Value& root = doc.value();
    const JsonPath top;
    if (!root.isObject()) return r.fail(top, "an object");
    const Value* version = root.find("schemaVersion");
    if (!version) return r.fail(top.key("schemaVersion"), fmt::format("schemaVersion {}", kSchemaVersion));
    if (!version->isNumber() || version->asNumber() != kSchemaVersion)
        return r.fail(top.key("schemaVersion"), fmt::format("schemaVersion {}", kSchemaVersion));

    auto material = std::make_shared<Material>(name);
    for (const auto& [key, value] : root.asObject()) {
        const JsonPath p = top.key(key);
        std::optional<FieldError> e;
        if (key == "schemaVersion") {
            continue;
        } else if (key == "shader") {
            if (!value.isString()) e = expect(p, "a shader name", value);
            else if (!isKnownShader(value.asString()))
                e = FieldError{p.str(), fmt::format("a known shader (Standard, Unlit, Transparent, CarPaint), not \"{}\"",
                                                    value.asString())};
            else material->setShader(value.asString());
        } else if (key == "color") {
            Color c;
            if (!(e = readColour(c, value, p))) material->setColor(c);
        } else if (key == "mainTexture") {
            if (value.isNull()) continue;
            if (!value.isString()) e = expect(p, "a texture name or null", value);
            else {
                auto t = loadTexture(assets, value.asString(), p, r);
                if (!t) return Error{t.error()};
                material->setMainTexture(t.value());
            }
        } else if (key == "mainTextureScale" || key == "mainTextureOffset") {
            glm::vec2 v{0.0f};
            if (!(e = detail::readFloats<2>(&v.x, value, p)))
                key == "mainTextureScale" ? material->setMainTextureScale(v) : material->setMainTextureOffset(v);
        } else if (key == "floats") {
            e = readTable(value, p, [&](const std::string& k, const Value& v, const JsonPath& kp) -> std::optional<FieldError> {
                if (!v.isNumber()) return expect(kp, "a number", v);
                material->setFloat(k, static_cast<float>(v.asNumber()));
                return std::nullopt;
            });
        } else if (key == "colors") {
            e = readTable(value, p, [&](const std::string& k, const Value& v, const JsonPath& kp) -> std::optional<FieldError> {
                Color c;
                if (auto ce = readColour(c, v, kp)) return ce;
                material->setColor(k, c);
                return std::nullopt;
            });
        } else if (key == "textures") {
            std::optional<Error> loadError;
            e = readTable(value, p, [&](const std::string& k, const Value& v, const JsonPath& kp) -> std::optional<FieldError> {
                if (v.isNull()) {
                    material->setTexture(k, nullptr);   // declared, filled at run time (reflections)
                    return std::nullopt;
                }
                if (!v.isString()) return expect(kp, "a texture name or null", v);
                auto t = loadTexture(assets, v.asString(), kp, r);
                if (!t) {
                    loadError = Error{t.error()};
                    return std::nullopt;
                }
                material->setTexture(k, t.value());
                return std::nullopt;
            });
            if (loadError) return *loadError;
        } else if (key == "keywords") {
            if (!value.isArray()) e = expect(p, "an array of keyword names", value);
            else
                for (std::size_t i = 0; i < value.asArray().size() && !e; ++i) {
                    const Value& k = value.asArray()[i];
                    if (!k.isString() || k.asString().empty()) e = expect(p.index(i), "a keyword name", k);
                    else material->enableKeyword(k.asString());
                }
        } else if (key == "transparent") {
            if (!value.isBool()) e = expect(p, "a boolean", value);
            else material->setTransparent(value.asBool());
        } else if (key == "renderQueue") {
            if (!value.isNumber() || std::floor(value.asNumber()) != value.asNumber() || value.asNumber() < 0 ||
                value.asNumber() > 5000)
                e = expect(p, "a whole number from 0 to 5000", value);
            else material->setRenderQueue(static_cast<int>(value.asNumber()));
        } else {
            e = FieldError{p.str(),
                           "a material field (schemaVersion, shader, color, mainTexture, mainTextureScale, "
                           "mainTextureOffset, floats, colors, textures, keywords, transparent, renderQueue)"};
        }
        if (e) return r.fail(*e);
    }
    return material;
}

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
