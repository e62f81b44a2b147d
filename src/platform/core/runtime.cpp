// The runtime's construction and teardown, its shared parts and where new objects go.
#include "platform/core/runtime.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/result.hpp"
#include "platform/core/runtime_private.hpp"
#include "platform/core/scene_builder.hpp"

namespace bayline {

namespace {
// Null store used until the app provides the real one: reads zero, writes are dropped
// with a logged error so a missing store is noticed.
class MissingStore final : public PrefStore {
public:
    std::int32_t getInt(std::string_view) const override { return 0; }
    float getFloat(std::string_view) const override { return 0.0f; }
    std::string getString(std::string_view) const override { return {}; }
    void setInt(std::string_view key, std::int32_t) override { complain(key); }
    void setFloat(std::string_view key, float) override { complain(key); }
    void setString(std::string_view key, std::string_view) override { complain(key); }
    void deleteAll() override { complain("(all)"); }

private:
    static void complain(std::string_view key) { log::error("store", "no saved-state store: \"{}\" not written", key); }
};
MissingStore gMissingStore;
}  // namespace

Runtime::Runtime(const RuntimeSettings& settings)
    : settings_(settings),
      registry_(std::make_unique<Registry>()),
      assets_(settings.assetRoot),
      kept_(std::make_unique<Scene>("KeptObjects", -1)) {
    kept_->live_ = true;
    assets_.addLoader<TemplateAsset>("template", [](Assets& a, const std::string& name) -> Result<std::shared_ptr<TemplateAsset>> {
        const auto file = a.root() / "templates" / (name + ".json");
        auto doc = loadJsonFile(file);
        if (!doc) return Error{doc.error()};
        return std::make_shared<TemplateAsset>(TemplateAsset{name, file.string(), std::move(doc).value()});
    });
}

Runtime::~Runtime() {
    // Tear down with callbacks so components release what they hold in order.
    if (active_) unloadActiveScene();
    while (!kept_->roots_.empty()) destroyNow(*kept_->roots_.back());
    sequences_.clear();
}

PrefStore& Runtime::prefs() { return prefs_ ? *prefs_ : gMissingStore; }

// ---------------------------------------------------------------- objects

GameObject& Runtime::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    if (parent) return parent->adoptChild(std::move(object));
    GameObject& ref = *object;
    Scene* scene = active_ ? active_.get() : kept_.get();
    ref.scene_ = scene;
    scene->roots_.push_back(std::move(object));
    ref.refreshActiveInHierarchy();
    return ref;
}

Result<GameObject*> Runtime::instantiate(const std::string& templateName, GameObject* parent) {
    auto asset = assets_.load<TemplateAsset>(templateName);
    if (!asset) return Error{asset.error()};
    auto tree = buildTemplate(*this, asset.value()->document, asset.value()->file);
    if (!tree) {
        log::error("scene", "{}", tree.error());
        return Error{tree.error()};
    }
    std::unique_ptr<GameObject> object = std::move(tree).value();
    if (parent) return &parent->adoptChild(std::move(object));
    GameObject& ref = *object;
    Scene* scene = active_ ? active_.get() : kept_.get();
    ref.scene_ = scene;
    scene->roots_.push_back(std::move(object));
    ref.refreshActiveInHierarchy();
    if (ref.activeInHierarchy()) ref.runCreationAndEnable();
    return &ref;
}

void Runtime::keepAcrossLoads(GameObject& object) {
    GameObject* root = object.root();
    if (root->scene_ == kept_.get()) return;
    if (!root->scene_) return;
    auto& list = root->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == root; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    root->scene_ = kept_.get();
    kept_->roots_.push_back(std::move(owned));
    root->refreshActiveInHierarchy();
}

}  // namespace bayline
