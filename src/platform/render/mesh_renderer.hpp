#pragma once
// MeshRenderer: draws a mesh with one material per sub-mesh.
//
// The mesh is named in scene data, or built by game code and handed over at run time
// (setRuntimeMesh); a renderer whose mesh name is empty draws nothing until it gets one.
//
// Materials are shared assets. material() hands out this renderer's own copy, made on
// first access, so game code that recolours "the car body" paints only this car;
// sharedMaterial() is the asset every renderer using it draws with.
#include <array>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/render/material.hpp"

namespace bayline {
class Registry;
}

namespace bayline::render {

// The mesh a renderer draws: one of the built-in primitives (sizes in mesh_data.hpp), or
// a model file under assets/models/ named by its file name ("sedan.obj"); an empty name
// is no mesh, for renderers that are handed a run-time mesh.
enum class Primitive { Box, Plane, Cylinder, Sphere, Capsule, Quad };
[[nodiscard]] std::optional<Primitive> primitiveNamed(std::string_view name);
// Problems with a mesh name: neither a primitive nor a model file present under
// modelRoot (a plain file name; paths that leave the folder are refused).
[[nodiscard]] std::optional<std::string> checkMeshName(std::string_view name, const std::filesystem::path& modelRoot);

// The materials of a renderer in sub-mesh order. Scene files write one name
// ("material": "CarPaint") or a list ("materials": ["CarPaint", "Glass"]).
struct MaterialList {
    std::vector<std::shared_ptr<Material>> slots;
};

class RuntimeMesh;

class MeshRenderer final : public Component {
public:
    std::string mesh = "box";
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own copy of material 0; nullptr when it has none.
    [[nodiscard]] std::shared_ptr<Material> material();
    // Puts a material in slot 0 as it is: a material made by this renderer's material()
    // stays its own; any other is copied again on the next material() call.
    void setMaterial(std::shared_ptr<Material> material);
    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);

    // Every slot as this renderer's own copy.
    [[nodiscard]] std::vector<std::shared_ptr<Material>> materials();
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_.slots; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The primitive the mesh names; nullopt for a model file.
    [[nodiscard]] std::optional<Primitive> primitive() const { return primitiveNamed(mesh); }

    // A mesh built at run time, drawn instead of the named one while set; null gives the
    // named mesh back.
    void setRuntimeMesh(std::shared_ptr<const RuntimeMesh> mesh) { runtimeMesh_ = std::move(mesh); }
    [[nodiscard]] const std::shared_ptr<const RuntimeMesh>& runtimeMesh() const { return runtimeMesh_; }

private:
    friend void registerRenderComponents(Registry& registry);
    [[nodiscard]] bool ownsInstance(const std::shared_ptr<Material>& material) const;
    std::shared_ptr<Material> instanceOf(std::size_t slot);

    MaterialList materials_;
    // Copies this renderer made; weak so a copy the game dropped can go.
    std::vector<std::weak_ptr<Material>> instances_;
    std::shared_ptr<const RuntimeMesh> runtimeMesh_;
};

}  // namespace bayline::render

namespace bayline {
template <>
struct EnumNames<render::Primitive> {
    static constexpr std::array entries{std::pair{render::Primitive::Box, "box"},
                                        std::pair{render::Primitive::Plane, "plane"},
                                        std::pair{render::Primitive::Cylinder, "cylinder"},
                                        std::pair{render::Primitive::Sphere, "sphere"},
                                        std::pair{render::Primitive::Capsule, "capsule"},
                                        std::pair{render::Primitive::Quad, "quad"}};
};

template <>
struct Codec<render::MaterialList> {
    static std::string label() { return "material or array of materials"; }
    static Value write(const render::MaterialList& list);
    static std::optional<FieldError> read(render::MaterialList& dst, const Value& v, FieldContext& ctx,
                                          const JsonPath& p);
};
}  // namespace bayline
