#pragma once
// Material: how a surface is drawn. A colour, a main texture, named shader properties
// (floats such as "_Intensity", colours, textures), shader keywords and transparency.
//
// Materials are shared assets (assets/materials/NAME.json). A renderer hands out its own
// copy through MeshRenderer::material(), so painting one car leaves every other object
// that shares the asset alone; MeshRenderer::sharedMaterial() is the asset itself.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/color.hpp"
#include "platform/core/result.hpp"

namespace bayline {
class Assets;
}

namespace bayline::render {

class Texture;

// Draw order buckets; lower queues draw first.
namespace render_queue {
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;
}  // namespace render_queue

class Material {
public:
    explicit Material(std::string materialName);
    // A copy under another name (per-renderer instances); the version restarts.
    Material(const Material& other, std::string materialName);
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    std::string name;

    [[nodiscard]] const std::string& shader() const { return shader_; }
    void setShader(std::string shader);

    [[nodiscard]] Color color() const { return color_; }
    void setColor(const Color& color);

    [[nodiscard]] std::shared_ptr<Texture> mainTexture() const { return getTexture(kMainTexture); }
    void setMainTexture(std::shared_ptr<Texture> texture) { setTexture(kMainTexture, std::move(texture)); }
    [[nodiscard]] glm::vec2 mainTextureScale() const { return mainTextureScale_; }
    [[nodiscard]] glm::vec2 mainTextureOffset() const { return mainTextureOffset_; }
    void setMainTextureScale(glm::vec2 scale);
    void setMainTextureOffset(glm::vec2 offset);

    // Named properties. A get of an unset property reads the zero value, as shaders see it.
    void setFloat(std::string_view property, float value);
    [[nodiscard]] float getFloat(std::string_view property) const;
    void setColor(std::string_view property, const Color& value);
    [[nodiscard]] Color getColor(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    [[nodiscard]] std::shared_ptr<Texture> getTexture(std::string_view property) const;
    // True when any float, colour or texture property of that name is set.
    [[nodiscard]] bool hasProperty(std::string_view property) const;
    [[nodiscard]] const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    [[nodiscard]] const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    [[nodiscard]] bool isKeywordEnabled(std::string_view keyword) const;
    [[nodiscard]] const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    // Transparent materials blend with what is behind them and draw after opaque ones.
    [[nodiscard]] bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    // The queue set explicitly, else the one transparency implies.
    [[nodiscard]] int renderQueue() const;
    void setRenderQueue(std::optional<int> queue);

    // Rises with every change, so the drawing backend re-reads only what changed.
    [[nodiscard]] std::uint64_t version() const { return version_; }

    // The names the shaders of this engine understand.
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kColor = "_Color";

private:
    void touch() { ++version_; }

    std::string shader_ = "Standard";
    Color color_ = Color::white();
    glm::vec2 mainTextureScale_{1.0f};
    glm::vec2 mainTextureOffset_{0.0f};
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    bool transparent_ = false;
    std::optional<int> renderQueue_;
    std::uint64_t version_ = 1;
};

// Shaders a material file may name.
[[nodiscard]] bool isKnownShader(std::string_view shader);

// Reads a material file. Every problem is reported with the file and the JSON path of
// the field ("CarPaint.json: floats._Intensity: expected a number (found string)").
[[nodiscard]] Result<std::shared_ptr<Material>> loadMaterialFile(Assets& assets, const std::string& name,
                                                                 const std::filesystem::path& file);

// Registers the "material" loader: NAME -> assets/materials/NAME.json.
void addMaterialLoader(Assets& assets);

}  // namespace bayline::render
