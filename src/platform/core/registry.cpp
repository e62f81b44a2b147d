/*
 * Looks up component types by scene name or by C++ type, and a type's fields and operations by a
 * linear scan; a miss gives a null pointer, not an error.
 */
#include "platform/core/registry.hpp"

namespace bayline {

const FieldEntry<Component>* ComponentType::findField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::findOperation(std::string_view op) const {
    for (const auto& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

std::vector<std::string> ComponentType::checkLimits(const Component& c) const {
    std::vector<std::string> problems;
    for (const auto& check : limits)
        for (auto& p : check(c)) problems.push_back(std::move(p));
    return problems;
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Matches the object's exact dynamic type: an object of a class derived from a registered one is
// not found unless that class was added too.
const ComponentType* Registry::typeOf(const Component& c) const {
    auto it = byType_.find(typeid(c));
    return it == byType_.end() ? nullptr : it->second;
}

// Comes out sorted by name, because the map is.
std::vector<const ComponentType*> Registry::all() const {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : byName_) out.push_back(type.get());
    return out;
}

}  // namespace bayline
