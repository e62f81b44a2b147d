#pragma once
// Named assets (materials, clips, templates, ...) loaded once from the asset folder and
// shared. Each module registers a loader for its kinds; the core knows none of them.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/result.hpp"

namespace bayline {

class Assets {
public:
    explicit Assets(std::filesystem::path root) : root_(std::move(root)) {}

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    template <typename T>
    using Loader = std::function<Result<std::shared_ptr<T>>(Assets&, const std::string& name)>;

    template <typename T>
    void addLoader(std::string kind, Loader<T> loader) {
        loaders_[typeid(T)] = {std::move(kind), [loader](Assets& a, const std::string& n) -> Result<std::shared_ptr<void>> {
                                   auto r = loader(a, n);
                                   if (!r) return Error{r.error()};
                                   return std::static_pointer_cast<void>(r.value());
                               }};
    }

    // Loads (once) and returns the named asset of kind T.
    template <typename T>
    [[nodiscard]] Result<std::shared_ptr<T>> load(const std::string& name) {
        auto r = loadErased(typeid(T), name);
        if (!r) return Error{r.error()};
        return std::static_pointer_cast<T>(r.value());
    }
    // Registers an asset made in code (tests, generated content) under a name.
    template <typename T>
    void put(const std::string& name, std::shared_ptr<T> asset) {
        cache_[{typeid(T), name}] = std::move(asset);
    }
    // True once the named asset of kind T has been loaded or put.
    template <typename T>
    [[nodiscard]] bool isLoaded(const std::string& name) const {
        return cache_.count({typeid(T), name}) > 0;
    }
    [[nodiscard]] std::string kindName(std::type_index type) const;

private:
    struct ErasedLoader {
        std::string kind;
        std::function<Result<std::shared_ptr<void>>(Assets&, const std::string&)> load;
    };
    Result<std::shared_ptr<void>> loadErased(std::type_index type, const std::string& name);

    std::filesystem::path root_;
    std::map<std::type_index, ErasedLoader> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace bayline
