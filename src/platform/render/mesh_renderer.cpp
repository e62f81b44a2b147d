/*
 * Resolves mesh names and manages the material slots of a renderer, including how they are read
 * from and written to scene data. The slots hold shared assets until material() or materials()
 * asks for one; instanceOf then replaces the slot's content with a private copy and remembers it
 * in instances_. The shared accessors read and replace slots without copying. Later calls
 * recognise a remembered copy and return it unchanged.
 */
#include "platform/render/mesh_renderer.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/field_codec.hpp"

namespace bayline::render {

// The match is exact, including case: "box" is found, "Box" is not.
std::optional<Primitive> primitiveNamed(std::string_view name) {
    for (const auto& [value, text] : EnumNames<Primitive>::entries)
        if (name == text) return value;
    return std::nullopt;
}

std::optional<std::string> checkMeshName(std::string_view name, const std::filesystem::path& modelRoot) {
    if (name.empty() || primitiveNamed(name)) return std::nullopt;
    const std::filesystem::path file(name);
    // Checked before the disk is consulted, so a name with a folder in it is refused even if such
    // a file exists.
    if (file.has_parent_path() || file.is_absolute() || name == "." || name == "..")
        return fmt::format("mesh \"{}\" must be box, plane, cylinder, sphere, capsule, quad, a model file name or empty (none)", name);
    if (!std::filesystem::is_regular_file(modelRoot / file))
        return fmt::format("mesh \"{}\" is no primitive and no model file in {}", name, modelRoot.string());
    return std::nullopt;
}

bool MeshRenderer::ownsInstance(const std::shared_ptr<Material>& material) const {
    // Needed because an expired entry locks to null and would otherwise match a null material.
    if (!material) return false;
    return std::any_of(instances_.begin(), instances_.end(),
                       [&](const std::weak_ptr<Material>& w) { return w.lock() == material; });
}

std::shared_ptr<Material> MeshRenderer::instanceOf(std::size_t slot) {
    std::shared_ptr<Material>& current = materials_.slots[slot];
    if (!current || ownsInstance(current)) return current;
    // Another renderer's copy is not in instances_ either, so it is copied again. "CarPaint"
    // becomes "CarPaint (Instance)".
    current = std::make_shared<Material>(*current, current->name + " (Instance)");
    // Forgets copies nobody holds any more, so the list does not grow with every replaced
    // material.
    std::erase_if(instances_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    instances_.push_back(current);
    return current;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.slots.empty()) return nullptr;
    return instanceOf(0);
}

// Needs no ownership check of its own; instanceOf makes it on the next material() call.
void MeshRenderer::setMaterial(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.slots.empty() ? nullptr : materials_.slots.front();
}

// Creates slot 0 when there is none and leaves further slots alone.
void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.slots.empty()) materials_.slots.push_back(std::move(material));
    else materials_.slots.front() = std::move(material);
}

// The result lines up with the slots, so an empty slot yields a null entry.
std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materials_.slots.size());
    for (std::size_t i = 0; i < materials_.slots.size(); ++i) out.push_back(instanceOf(i));
    return out;
}

// instances_ is kept, so copies made earlier are still recognised when they are put back.
void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_.slots = std::move(materials);
}

}  // namespace bayline::render

namespace bayline {

// A single slot is written as a bare name, any other number as a list; read accepts both.
Value Codec<render::MaterialList>::write(const render::MaterialList& list) {
    if (list.slots.size() == 1) return Codec<std::shared_ptr<render::Material>>::write(list.slots.front());
    return Codec<std::vector<std::shared_ptr<render::Material>>>::write(list.slots);
}

std::optional<FieldError> Codec<render::MaterialList>::read(render::MaterialList& dst, const Value& v,
                                                            FieldContext& ctx, const JsonPath& p) {
    if (v.isNull()) {
        dst.slots.clear();
        return std::nullopt;
    }
    if (v.isString()) {
        std::shared_ptr<render::Material> m;
        // Read into a local first, so a failure leaves dst as it was.
        if (auto e = Codec<std::shared_ptr<render::Material>>::read(m, v, ctx, p)) return e;
        dst.slots = {std::move(m)};
        return std::nullopt;
    }
    if (!v.isArray()) return expect(p, "a material name or an array of material names", v);
    return Codec<std::vector<std::shared_ptr<render::Material>>>::read(dst.slots, v, ctx, p);
}

}  // namespace bayline
