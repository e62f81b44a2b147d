/*
 * Finds assets by type and name, running the type's loader on the first request and sharing the
 * cached object afterwards. Types are erased here; the header's templates cast back.
 */
#include "platform/core/assets.hpp"

#include <fmt/format.h>

namespace bayline {

std::string Assets::kindName(std::type_index type) const {
    auto it = loaders_.find(type);
    return it == loaders_.end() ? std::string(type.name()) : it->second.kind;
}

Result<std::shared_ptr<void>> Assets::loadErased(std::type_index type, const std::string& name) {
    if (auto it = cache_.find({type, name}); it != cache_.end()) return it->second;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) return Error{fmt::format("no loader for assets of type {}", type.name())};
    auto loaded = loader->second.load(*this, name);
    if (!loaded) return Error{fmt::format("{} \"{}\": {}", loader->second.kind, name, loaded.error())};
    // Reached only on success, so a failed load is not remembered and the next request runs the
    // loader again.
    cache_[{type, name}] = loaded.value();
    return loaded.value();
}

}  // namespace bayline
