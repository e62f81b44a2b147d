/*
 * Builds a table of component types in which each concrete class is hidden behind std::function
 * members, so callers can work with plain Component references and Values. Registry::add creates
 * an entry, files it under its name and its C++ type, and hands back a builder that appends
 * fields, operations and limit checks to that same entry. The stored lambdas cast Component down
 * to the registered class without checking, so an entry's functions may be used only on components
 * of that class.
 */
#pragma once
// The component registry: scene-file type names -> factories, designer-set fields,
// working-state fields the console may read, bindable operations and declared limits.
//
//   registry.add<Door>("Door")
//       .field("openDeg", &Door::openDeg)
//       .state("opening", &Door::opening)
//       .op("open", &Door::open);
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/field_codec.hpp"

namespace bayline {

// Problems a component finds in its own designer-set data ("4 wheel colliders needed").
using LimitCheck = std::function<std::vector<std::string>(const Component&)>;

struct OperationInfo {
    std::string name;
    std::string argumentLabel;   // empty for no argument
    // Calls the operation; returns an error text when the argument does not fit.
    std::function<std::optional<std::string>(Component&, const Value* argument, FieldContext&)> call;
};

struct ComponentType {
    std::string name;
    // std::type_index has no default constructor, so an entry starts out as void until
    // Registry::add sets the class.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    // True for derived classes as well, unlike the exact match in Registry::typeOf.
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldEntry<Component>> fields;
    std::vector<OperationInfo> operations;
    std::vector<LimitCheck> limits;

    [[nodiscard]] const FieldEntry<Component>* findField(std::string_view field) const;
    [[nodiscard]] const OperationInfo* findOperation(std::string_view op) const;
    [[nodiscard]] std::vector<std::string> checkLimits(const Component& c) const;
};

namespace detail {
// Maps an operation's parameter type to the type its argument is decoded into. An operation whose
// parameter has no specialization here does not compile.
template <typename A>
struct OpArg;
template <> struct OpArg<int> { using T = int; };
template <> struct OpArg<float> { using T = float; };
template <> struct OpArg<bool> { using T = bool; };
template <> struct OpArg<std::string> { using T = std::string; };
// The decoded string is a local of the calling lambda, so the reference is valid only during the
// call; an operation that needs the text later must copy it.
template <> struct OpArg<const std::string&> { using T = std::string; };
// Decoded as a Ref because that is the type with a codec; the method then receives the plain
// pointer, which is null when the argument is null.
template <> struct OpArg<GameObject*> { using T = Ref<GameObject>; };
}  // namespace detail

template <typename C>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    template <typename M>
    ComponentTypeBuilder& field(std::string name, M C::*member) { return add(std::move(name), member, true); }
    // Working state: readable and settable from the console, never from a scene file.
    template <typename M>
    ComponentTypeBuilder& state(std::string name, M C::*member) { return add(std::move(name), member, false); }

    ComponentTypeBuilder& op(std::string name, void (C::*method)()) {
        // An argument handed to an operation that takes none is ignored, not reported.
        type_.operations.push_back({std::move(name), "", [method](Component& c, const Value*, FieldContext&)
                                        -> std::optional<std::string> {
                                        (static_cast<C&>(c).*method)();
                                        return std::nullopt;
                                    }});
        return *this;
    }
    template <typename A>
    ComponentTypeBuilder& op(std::string name, void (C::*method)(A)) {
        using Stored = typename detail::OpArg<A>::T;
        type_.operations.push_back(
            {std::move(name), Codec<Stored>::label(),
             [method](Component& c, const Value* arg, FieldContext& ctx) -> std::optional<std::string> {
                 Stored value{};
                 if (!arg) return std::string("this operation takes an argument (") + Codec<Stored>::label() + ")";
                 if (auto e = Codec<Stored>::read(value, *arg, ctx, JsonPath().key("argument")))
                     return "argument: expected " + e->expected;
                 // Reading a Ref defers its lookup, so read can succeed for a path that names no
                 // object; that failure is picked up here, before the method is called.
                 if (ctx.lastDeferredError) return "argument: expected " + ctx.lastDeferredError->expected;
                 if constexpr (std::is_same_v<Stored, Ref<GameObject>>) (static_cast<C&>(c).*method)(value.get());
                 else (static_cast<C&>(c).*method)(value);
                 return std::nullopt;
             }});
        return *this;
    }
    ComponentTypeBuilder& limits(std::function<std::vector<std::string>(const C&)> check) {
        // Wrapped so that the check can be written against C while the entry stores it against
        // Component.
        type_.limits.push_back([check](const Component& c) { return check(static_cast<const C&>(c)); });
        return *this;
    }

private:
    template <typename M>
    ComponentTypeBuilder& add(std::string name, M C::*member, bool designerSet) {
        // The lambdas capture only the pointer to member, so one entry serves all instances; the
        // object is supplied at each read or write.
        type_.fields.push_back(FieldEntry<Component>{
            std::move(name), Codec<M>::label(), designerSet,
            [member](const Component& c) { return Codec<M>::write(static_cast<const C&>(c).*member); },
            [member](Component& c, const Value& v, FieldContext& ctx, const JsonPath& p) {
                return Codec<M>::read(static_cast<C&>(c).*member, v, ctx, p);
            }});
        return *this;
    }
    // Refers to the entry owned by the registry, so a builder must not outlive it.
    ComponentType& type_;
};

class Registry {
public:
    template <typename C>
    ComponentTypeBuilder<C> add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        // Copied, because name is moved into the map key further down.
        type->name = name;
        type->type = typeid(C);
        type->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        type->isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        // The entry lives on the heap and keeps its address when the unique_ptr moves into
        // byName_, so byType_ and the builder can both refer to it.
        ComponentType& ref = *type;
        byType_[typeid(C)] = &ref;
        byName_[std::move(name)] = std::move(type);
        return ComponentTypeBuilder<C>(ref);
    }
    [[nodiscard]] const ComponentType* find(std::string_view name) const;
    [[nodiscard]] const ComponentType* typeOf(const Component& c) const;
    [[nodiscard]] std::vector<const ComponentType*> all() const;

private:
    // Owns the entries. std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

}  // namespace bayline
