#pragma once
// Conversions between designer-set fields and Value trees, used by the scene loader
// (file -> field), the data file reader (data_file.hpp), the automation console
// (field <-> text) and the validator.
//
// A codec reports a bad value as FieldError{path, expected}. References to objects and
// components are resolved after the whole scene exists, through FieldContext::defer.
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/color.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/value.hpp"

namespace bayline {

class Runtime;
class GameObject;
class Component;
class Scene;

struct FieldError {
    std::string path;
    std::string expected;
};

// Where references and assets in the value being read are resolved from.
struct FieldContext {
    explicit FieldContext(Runtime& rt) : runtime(&rt) {}
    // A data file read outside any scene: no object to refer to; assets only when given.
    explicit FieldContext(Assets* assets) : dataAssets(assets), numbersAsBooleans(false) {}
    Runtime* runtime = nullptr;   // null for a data file
    Assets* dataAssets = nullptr;
    // Scene files and the console take 0 and 1 for a boolean; data files only true and false.
    bool numbersAsBooleans = true;
    // Roots searched for reference paths: a template's own root first, then the scene.
    GameObject* localRoot = nullptr;
    std::string localRootName;   // the root's name in its template file (an instance may rename it)
    // The scene being built (not yet active); nullptr means the runtime's active scene.
    Scene* scene = nullptr;
    // Work to do once every object exists; each returns an error or nothing.
    std::vector<std::function<std::optional<FieldError>()>>* deferred = nullptr;

    void defer(std::function<std::optional<FieldError>()> step) {
        if (deferred) deferred->push_back(std::move(step));
        else if (auto e = step()) lastDeferredError = *e;
    }
    std::optional<FieldError> lastDeferredError;   // when nothing defers (console set)
};

// Path lookups used by reference codecs; defined in field_references.cpp. A data file's
// context resolves no path; its assets are the ones it was given (one must be).
GameObject* resolveObjectPath(FieldContext& ctx, const std::string& path);
std::string objectPathOf(const GameObject* object);
Component* findComponentByType(GameObject& object, std::string_view typeName, int index);
const std::string& componentTypeName(const Component& c);
Assets& assetsOf(FieldContext& ctx);

template <typename Owner>
struct FieldEntry {
    std::string name;
    std::string label;
    bool designerSet = true;
    std::function<Value(const Owner&)> get;
    std::function<std::optional<FieldError>(Owner&, const Value&, FieldContext&, const JsonPath&)> set;
    bool required = false;        // a record read without it is refused
    bool leftOutWhenEmpty = false;   // an empty optional: a record writes no key for it
};

template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

// The fields a record lists in its describeFields (see field_declarations.hpp). A member
// may belong to a base record, so a record that extends another lists the base's fields too.
template <typename Owner>
class FieldList {
public:
    template <typename M, typename Base>
        requires std::derived_from<Owner, Base>
    FieldList& field(std::string name, M Base::*member, bool designerSet = true) {
        entries.push_back(FieldEntry<Owner>{
            std::move(name), Codec<M>::label(), designerSet,
            [member](const Owner& o) { return Codec<M>::write(o.*member); },
            [member](Owner& o, const Value& v, FieldContext& ctx, const JsonPath& p) {
                return Codec<M>::read(o.*member, v, ctx, p);
            }});
        entries.back().leftOutWhenEmpty = kIsOptional<M>;
        return *this;
    }
    // A field every file must give; the others keep the record's defaults when left out.
    template <typename M, typename Base>
        requires std::derived_from<Owner, Base>
    FieldList& required(std::string name, M Base::*member) {
        field(std::move(name), member);
        entries.back().required = true;
        return *this;
    }
    // Keys the record does not list are skipped instead of refused (a file written for
    // readers that want more of it than this one).
    FieldList& ignoreUnknownFields() {
        unknownFieldsIgnored = true;
        return *this;
    }
    [[nodiscard]] const FieldEntry<Owner>* find(std::string_view name) const {
        for (const auto& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    [[nodiscard]] std::string names() const {
        std::string out;
        for (const auto& e : entries) out += (out.empty() ? "" : ", ") + e.name;
        return out;
    }
    std::vector<FieldEntry<Owner>> entries;
    bool unknownFieldsIgnored = false;
};

template <typename T>
concept DescribedRecord = requires(FieldList<T>& f) { T::describeFields(f); };

template <typename T>
concept NamedAsset = requires(const T& t) { { t.name } -> std::convertible_to<std::string>; };

inline FieldError expect(const JsonPath& p, std::string what, const Value& got) {
    return FieldError{p.str(), fmt::format("{} (found {})", what, got.typeName())};
}

template <>
struct Codec<bool> {
    static std::string label() { return "bool"; }
    static Value write(bool b) { return Value(b); }
    static std::optional<FieldError> read(bool& dst, const Value& v, FieldContext& ctx, const JsonPath& p) {
        if (v.isBool()) dst = v.asBool();
        else if (ctx.numbersAsBooleans && v.isNumber() && (v.asNumber() == 0 || v.asNumber() == 1)) dst = v.asNumber() != 0;
        else return expect(p, "a boolean", v);
        return std::nullopt;
    }
};

template <>
struct Codec<int> {
    static std::string label() { return "int"; }
    static Value write(int i) { return Value(i); }
    static std::optional<FieldError> read(int& dst, const Value& v, FieldContext&, const JsonPath& p) {
        if (!v.isNumber() || std::floor(v.asNumber()) != v.asNumber() || std::abs(v.asNumber()) > 2147483647.0)
            return expect(p, "a whole number", v);
        dst = static_cast<int>(v.asNumber());
        return std::nullopt;
    }
};

template <>
struct Codec<float> {
    static std::string label() { return "float"; }
    static Value write(float f) { return Value(f); }
    static std::optional<FieldError> read(float& dst, const Value& v, FieldContext&, const JsonPath& p) {
        if (!v.isNumber()) return expect(p, "a number", v);
        dst = static_cast<float>(v.asNumber());
        return std::nullopt;
    }
};

template <>
struct Codec<std::string> {
    static std::string label() { return "string"; }
    static Value write(const std::string& s) { return Value(s); }
    static std::optional<FieldError> read(std::string& dst, const Value& v, FieldContext&, const JsonPath& p) {
        if (!v.isString()) return expect(p, "a string", v);
        dst = v.asString();
        return std::nullopt;
    }
};

namespace detail {
template <int N>
std::optional<FieldError> readFloats(float* out, const Value& v, const JsonPath& p, int minCount = N) {
    if (!v.isArray() || static_cast<int>(v.asArray().size()) < minCount || static_cast<int>(v.asArray().size()) > N)
        return expect(p, minCount == N ? fmt::format("an array of {} numbers", N)
                                       : fmt::format("an array of {} to {} numbers", minCount, N), v);
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        if (!v.asArray()[i].isNumber()) return expect(p.index(i), "a number", v.asArray()[i]);
        out[i] = static_cast<float>(v.asArray()[i].asNumber());
    }
    return std::nullopt;
}
inline Value floats(std::initializer_list<float> fs) {
    Value::Array a;
    for (float f : fs) a.emplace_back(f);
    return Value(std::move(a));
}
}  // namespace detail

template <>
struct Codec<glm::vec2> {
    static std::string label() { return "vector2"; }
    static Value write(const glm::vec2& v) { return detail::floats({v.x, v.y}); }
    static std::optional<FieldError> read(glm::vec2& dst, const Value& v, FieldContext&, const JsonPath& p) {
        return detail::readFloats<2>(&dst.x, v, p);
    }
};
template <>
struct Codec<glm::vec3> {
    static std::string label() { return "vector3"; }
    static Value write(const glm::vec3& v) { return detail::floats({v.x, v.y, v.z}); }
    static std::optional<FieldError> read(glm::vec3& dst, const Value& v, FieldContext&, const JsonPath& p) {
        return detail::readFloats<3>(&dst.x, v, p);
    }
};
template <>
struct Codec<glm::vec4> {
    static std::string label() { return "vector4"; }
    static Value write(const glm::vec4& v) { return detail::floats({v.x, v.y, v.z, v.w}); }
    static std::optional<FieldError> read(glm::vec4& dst, const Value& v, FieldContext&, const JsonPath& p) {
        return detail::readFloats<4>(&dst.x, v, p);
    }
};
template <>
struct Codec<Color> {
    static std::string label() { return "colour"; }
    static Value write(const Color& c) { return detail::floats({c.r, c.g, c.b, c.a}); }
    static std::optional<FieldError> read(Color& dst, const Value& v, FieldContext&, const JsonPath& p) {
        float f[4] = {0, 0, 0, 1};
        if (auto e = detail::readFloats<4>(f, v, p, 3)) return e;
        dst = Color{f[0], f[1], f[2], f[3]};
        return std::nullopt;
    }
};

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

// Rotations are written as Euler degrees.
template <>
struct Codec<glm::quat> {
    static std::string label() { return "rotation"; }
    static Value write(const glm::quat& q) {
        const glm::vec3 e = eulerFromQuat(q);
        return detail::floats({e.x, e.y, e.z});
    }
    static std::optional<FieldError> read(glm::quat& dst, const Value& v, FieldContext&, const JsonPath& p) {
        glm::vec3 e;
        if (auto err = detail::readFloats<3>(&e.x, v, p)) return err;
        dst = quatFromEuler(e);
        return std::nullopt;
    }
};

template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string label() { return "enum"; }
    static Value write(E e) {
        for (const auto& [value, name] : EnumNames<E>::entries)
            if (value == e) return Value(std::string(name));
        return Value(static_cast<int>(e));
    }
    static std::optional<FieldError> read(E& dst, const Value& v, FieldContext&, const JsonPath& p) {
        std::string names;
        for (const auto& [value, name] : EnumNames<E>::entries) {
            if (v.isString() && v.asString() == name) {
                dst = value;
                return std::nullopt;
            }
            names += names.empty() ? "" : ", ";
            names += name;
        }
        return expect(p, "one of " + names, v);
    }
};

template <typename T>
struct Codec<std::vector<T>> {
    static std::string label() { return "array of " + Codec<T>::label(); }
    static Value write(const std::vector<T>& xs) {
        Value::Array a;
        a.reserve(xs.size());
        for (const auto& x : xs) a.push_back(Codec<T>::write(x));
        return Value(std::move(a));
    }
    static std::optional<FieldError> read(std::vector<T>& dst, const Value& v, FieldContext& ctx, const JsonPath& p) {
        if (!v.isArray()) return expect(p, "an array", v);
        // Sized once before reading: deferred reference steps keep pointers into it.
        dst.clear();
        dst.resize(v.asArray().size());
        for (std::size_t i = 0; i < dst.size(); ++i) {
            T element{};
            if constexpr (std::is_same_v<T, bool>) {
                if (auto e = Codec<T>::read(element, v.asArray()[i], ctx, p.index(i))) return e;
                dst[i] = element;
            } else {
                if (auto e = Codec<T>::read(dst[i], v.asArray()[i], ctx, p.index(i))) return e;
            }
        }
        return std::nullopt;
    }
};

// A value a record may leave out: absent keeps it empty, and a record writes no key for it
// when empty. A null is read as T reads it.
template <typename T>
struct Codec<std::optional<T>> {
    static std::string label() { return "optional " + Codec<T>::label(); }
    static Value write(const std::optional<T>& x) { return x ? Codec<T>::write(*x) : Value(); }
    static std::optional<FieldError> read(std::optional<T>& dst, const Value& v, FieldContext& ctx, const JsonPath& p) {
        T value{};
        if (auto e = Codec<T>::read(value, v, ctx, p)) return e;
        dst = std::move(value);
        return std::nullopt;
    }
};

// Named entries: {"_Glossiness": 0.5, ...}.
template <typename T, typename Compare>
struct Codec<std::map<std::string, T, Compare>> {
    static std::string label() { return "table of " + Codec<T>::label(); }
    static Value write(const std::map<std::string, T, Compare>& xs) {
        Value::Object o;
        for (const auto& [key, x] : xs) o.emplace_back(key, Codec<T>::write(x));
        return Value(std::move(o));
    }
    static std::optional<FieldError> read(std::map<std::string, T, Compare>& dst, const Value& v, FieldContext& ctx,
                                          const JsonPath& p) {
        if (!v.isObject()) return expect(p, "an object of named entries", v);
        dst.clear();
        for (const auto& [key, value] : v.asObject()) {
            T element{};
            if (auto e = Codec<T>::read(element, value, ctx, p.key(key))) return e;
            dst.insert_or_assign(key, std::move(element));
        }
        return std::nullopt;
    }
};

// Reference to an object: {"ref": "Canvas/PausePanel"}, a plain path string, or null.
template <>
struct Codec<Ref<GameObject>> {
    static std::string label() { return "object reference"; }
    static Value write(const Ref<GameObject>& r) {
        if (!r) return Value();
        return Value(objectPathOf(r.get()));
    }
    static std::optional<FieldError> read(Ref<GameObject>& dst, const Value& v, FieldContext& ctx, const JsonPath& p);
};

// Reference to a component: {"ref": "Car/Body", "component": "MeshRenderer"}; the type
// defaults to the field's own type.
template <typename T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string label() { return "component reference"; }
    static Value write(const Ref<T>& r) {
        if (!r) return Value();
        return Value(objectPathOf(&r->gameObject()));
    }
    static std::optional<FieldError> read(Ref<T>& dst, const Value& v, FieldContext& ctx, const JsonPath& p) {
        return readInto(dst, v, ctx, p);
    }

private:
    static std::optional<FieldError> readInto(Ref<T>& dst, const Value& v, FieldContext& ctx, const JsonPath& p) {
        if (v.isNull()) {
            dst.reset();
            return std::nullopt;
        }
        std::string path;
        std::string typeName;
        int index = 0;
        if (v.isString()) path = v.asString();
        else if (const Value* r = v.find("ref"); r && r->isString()) {
            path = r->asString();
            if (const Value* c = v.find("component"); c && c->isString()) typeName = c->asString();
            if (const Value* i = v.find("index")) {
                if (!i->asWholeInt() || *i->asWholeInt() < 0) return expect(p.key("index"), "a whole number from 0", *i);
                index = *i->asWholeInt();
            }
        } else {
            return expect(p, "a reference {\"ref\": \"path\"} or null", v);
        }
        Ref<T>* target = &dst;
        FieldContext* context = &ctx;
        const std::string pathText = p.str();
        ctx.defer([target, context, path, typeName, index, pathText]() -> std::optional<FieldError> {
            GameObject* object = resolveObjectPath(*context, path);
            if (!object) return FieldError{pathText, fmt::format("a reference to an existing object (no object \"{}\")", path)};
            T* found = nullptr;
            if (!typeName.empty()) found = dynamic_cast<T*>(findComponentByType(*object, typeName, index));
            else found = firstOfType(*object, index);
            if (!found)
                return FieldError{pathText, fmt::format("object \"{}\" to carry a {} component", path,
                                                        typeName.empty() ? "matching" : typeName)};
            target->reset(found);
            return std::nullopt;
        });
        return std::nullopt;
    }
    static T* firstOfType(GameObject& object, int index) {
        auto all = object.getComponents<T>();
        return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : nullptr;
    }
};

// Named assets: "Green" or null.
template <typename T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<NamedAsset<T>>> {
    static std::string label() { return "asset"; }
    static Value write(const std::shared_ptr<T>& a) { return a ? Value(a->name) : Value(); }
    static std::optional<FieldError> read(std::shared_ptr<T>& dst, const Value& v, FieldContext& ctx, const JsonPath& p) {
        if (v.isNull()) {
            dst.reset();
            return std::nullopt;
        }
        if (!v.isString()) return expect(p, "an asset name", v);
        auto loaded = assetsOf(ctx).template load<T>(v.asString());
        if (!loaded) return FieldError{p.str(), fmt::format("a loadable asset: {}", loaded.error())};
        dst = loaded.value();
        return std::nullopt;
    }
};

namespace detail {
template <typename T>
concept VersionedRecord = requires {
    { T::kSchemaVersion } -> std::convertible_to<SchemaVersion>;
};

// Checked before any other field: a file of another version may not fit the record at all.
inline std::optional<FieldError> readSchemaVersion(const Value& object, SchemaVersion version, const JsonPath& p) {
    const Value* v = object.find("schemaVersion");
    if (!v && !version.required) return std::nullopt;
    if (!v || v->asWholeInt() != version.number)
        return FieldError{p.key("schemaVersion").str(), fmt::format("schema version {}", version.number)};
    return std::nullopt;
}
}  // namespace detail

template <typename T>
struct Codec<T, std::enable_if_t<DescribedRecord<T>>> {
    static const FieldList<T>& fields() {
        static const FieldList<T> list = [] {
            FieldList<T> f;
            T::describeFields(f);
            return f;
        }();
        return list;
    }
    static std::string label() { return "record"; }
    static Value write(const T& record) {
        Value::Object o;
        if constexpr (detail::VersionedRecord<T>) o.emplace_back("schemaVersion", Value(T::kSchemaVersion.number));
        for (const auto& e : fields().entries) {
            Value value = e.get(record);
            if (!(e.leftOutWhenEmpty && value.isNull())) o.emplace_back(e.name, std::move(value));
        }
        return Value(std::move(o));
    }
    static std::optional<FieldError> read(T& dst, const Value& v, FieldContext& ctx, const JsonPath& p) {
        if (!v.isObject()) return expect(p, "an object", v);
        if constexpr (detail::VersionedRecord<T>)
            if (auto e = detail::readSchemaVersion(v, T::kSchemaVersion, p)) return e;
        const auto& entries = fields().entries;
        std::vector<bool> given(entries.size(), false);
        for (const auto& [key, value] : v.asObject()) {
            if (detail::VersionedRecord<T> && key == "schemaVersion") continue;
            const auto* entry = fields().find(key);
            if (!entry) {
                if (fields().unknownFieldsIgnored) continue;
                return FieldError{p.key(key).str(), "a known field: one of " + fields().names()};
            }
            given[static_cast<std::size_t>(entry - entries.data())] = true;
            if (auto e = entry->set(dst, value, ctx, p.key(key))) return e;
        }
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].required && !given[i]) return FieldError{p.key(entries[i].name).str(), "a value (the field is required)"};
        return std::nullopt;
    }
};

}  // namespace bayline
