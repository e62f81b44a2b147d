// How fields refer to objects, components and assets: the path lookups the reference codecs
// use, and the object reference codec.
#include "platform/core/field_codec.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"

namespace bayline {

// Defined in game_object.cpp and declared here by hand, so a change to its signature must be made
// in both places.
GameObject* findAmong(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view segment);

// ---------------------------------------------------------------- reference helpers

GameObject* resolveObjectPath(FieldContext& ctx, const std::string& path) {
    if (!ctx.runtime) return nullptr;
    // With a local root, its own subtree is searched before anything else. A root named "Car"
    // resolves "Car/Door" in two tries: a child path "Car/Door" first, then, since the first
    // segment is its own name, the child "Door". A path that starts with the root's name ends here
    // even when the rest is not found.
    if (ctx.localRoot) {
        if (path.empty() || path == ".") return ctx.localRoot;
        if (GameObject* o = ctx.localRoot->findChild(path)) return o;
        const auto slash = path.find('/');
        const std::string_view first = std::string_view(path).substr(0, slash);
        if (first == ctx.localRoot->name || (!ctx.localRootName.empty() && first == ctx.localRootName))
            return slash == std::string::npos ? ctx.localRoot : ctx.localRoot->findChild(path.substr(slash + 1));
    }
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    GameObject* root = nullptr;
    if (ctx.scene) {
        // A scene being built sees its own objects and the kept ones, never the scene it replaces.
        root = findAmong(ctx.scene->roots(), first);
        if (!root) root = findAmong(ctx.runtime->keptObjects().roots(), first);
        if (!root) return nullptr;
    }
    // Reached without a root only when the context has no scene, since the branch above returns
    // early.
    if (!root) return ctx.runtime->findPath(path);
    return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
}

std::string objectPathOf(const GameObject* object) { return object ? object->path() : std::string(); }

Component* findComponentByType(GameObject& object, std::string_view typeName, int index) {
    const ComponentType* type = object.runtime().registry().find(typeName);
    if (!type) return nullptr;
    int seen = 0;
    for (const auto& c : object.components()) {
        // Only live components of a matching type advance the count, so index 1 is the second such
        // component whatever else sits between them.
        if (c->isDestroyed() || !type->isInstance(*c)) continue;
        if (seen++ == index) return c.get();
    }
    return nullptr;
}

const std::string& componentTypeName(const Component& c) { return c.typeName(); }

Assets& assetsOf(FieldContext& ctx) {
    // One of the two sources must be set; the runtime's assets win when both are.
    BAYLINE_ASSERT(ctx.runtime || ctx.dataAssets);
    return ctx.runtime ? ctx.runtime->assets() : *ctx.dataAssets;
}

std::optional<FieldError> Codec<Ref<GameObject>>::read(Ref<GameObject>& dst, const Value& v, FieldContext& ctx,
                                                       const JsonPath& p) {
    if (v.isNull()) {
        dst.reset();
        return std::nullopt;
    }
    std::string path;
    if (v.isString()) path = v.asString();
    else if (const Value* r = v.find("ref"); r && r->isString()) path = r->asString();
    else return expect(p, "a reference {\"ref\": \"path\"} or null", v);
    Ref<GameObject>* target = &dst;
    FieldContext* context = &ctx;
    const std::string pathText = p.str();
    // The lookup waits for the deferred pass, so a path may name an object that does not exist yet
    // while this field is read. The closure copies both strings but keeps the addresses of dst and
    // ctx, so the field must not move and the context must outlive that pass.
    ctx.defer([target, context, path, pathText]() -> std::optional<FieldError> {
        GameObject* object = resolveObjectPath(*context, path);
        if (!object) return FieldError{pathText, fmt::format("a reference to an existing object (no object \"{}\")", path)};
        target->reset(object);
        return std::nullopt;
    });
    return std::nullopt;
}

}  // namespace bayline
