#pragma once
// The runtime: owns the active scene, kept objects, time, sequences, services, the
// component registry and assets, and runs the frame loop in this order:
//   1. services' beginFrame (input poll; key edges stay visible all frame)
//   2. start() of components not yet started
//   3. zero or more physics steps of 0.02 s scaled time: fixedUpdate(), services'
//      physicsStep (world step, then contact callbacks)
//   4. services' uiEvents, then update()
//   5. sequences waiting on seconds, the next frame or a condition resume; lateUpdate();
//      services' afterUpdate
//   6. services' render (skipped headless), onGUI(); end-of-frame sequences resume
//   7. deferred destruction; a pending scene load activates
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/assets.hpp"
#include "platform/core/callback_list.hpp"
#include "platform/core/prefs.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/service.hpp"
#include "platform/core/time.hpp"

namespace bayline {

class Registry;

struct RuntimeSettings {
    std::filesystem::path assetRoot;   // holds scenes/, templates/, ...
    bool headless = true;
};

struct BuildEntry {
    std::string name;
    std::filesystem::path file;        // relative to assets/scenes
};

// An asynchronous scene load. Progress runs 0..0.9 while objects are built; with
// allowSceneActivation false it holds at 0.9, then the scene activates and isDone().
class AsyncOperation {
public:
    bool allowSceneActivation = true;
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    friend class Runtime;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

class Runtime {
public:
    explicit Runtime(const RuntimeSettings& settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- the frame loop
    void frame(float unscaledDeltaSeconds);
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] bool headless() const { return settings_.headless; }

    // --- services and shared parts
    [[nodiscard]] Registry& registry() { return *registry_; }
    [[nodiscard]] Assets& assets() { return assets_; }
    [[nodiscard]] PrefStore& prefs();
    void setPrefs(PrefStore* store) { prefs_ = store; }
    template <typename S>
    S& addService(std::unique_ptr<S> service) {
        S& ref = *service;
        services_.push_back(std::move(service));
        serviceByType_[typeid(S)] = &ref;
        return ref;
    }
    template <typename S>
    [[nodiscard]] S* service() const {
        auto it = serviceByType_.find(typeid(S));
        return it == serviceByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // --- objects
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy of the named template under parent (or the scene root).
    Result<GameObject*> instantiate(const std::string& templateName, GameObject* parent = nullptr);
    // Destruction is deferred to the end of the frame, as the game expects.
    void destroy(GameObject& object);
    // Destroys the object once delaySeconds of scaled game time have passed (a pause waits).
    void destroy(GameObject& object, float delaySeconds);
    void destroy(Component& component);
    void destroyImmediate(GameObject& object);
    // The object (a root) survives scene loads.
    void keepAcrossLoads(GameObject& object);

    [[nodiscard]] Scene* activeScene() const { return active_.get(); }
    [[nodiscard]] const Scene& keptObjects() const { return *kept_; }
    // Roots of the active scene, then kept roots.
    [[nodiscard]] std::vector<GameObject*> roots() const;
    [[nodiscard]] GameObject* findWithTag(std::string_view tag) const;   // active objects only
    [[nodiscard]] std::vector<GameObject*> findAllWithTag(std::string_view tag, bool includeInactive = false) const;
    // "A/B/C", with Name[k] for the k-th sibling of one name; inactive and kept objects included.
    [[nodiscard]] GameObject* findPath(std::string_view path) const;
    // Without inactive ones both read the components in play (a few hundred in a level
    // scene of thousands), cached per type until something enters or leaves play.
    template <typename T>
    [[nodiscard]] T* findObjectOfType(bool includeInactive = false) const {
        if (!includeInactive) {
            const auto& live = liveOfType(typeid(T), &isA<T>);
            return live.empty() ? nullptr : static_cast<T*>(live.front());
        }
        for (Component* c : components_)
            if (c && !c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if (!includeInactive) {
            const auto& live = liveOfType(typeid(T), &isA<T>);
            out.reserve(live.size());
            for (Component* c : live) out.push_back(static_cast<T*>(c));
            return out;
        }
        for (Component* c : components_)
            if (c && !c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    void forEachComponent(const std::function<void(Component&)>& f) const;

    // --- scenes
    // Reads assets/scenes/build.json.
    Result<void> loadBuildList();
    void setBuildList(std::vector<BuildEntry> entries) { build_ = std::move(entries); }
    [[nodiscard]] const std::vector<BuildEntry>& buildList() const { return build_; }
    [[nodiscard]] std::optional<int> buildIndexOf(std::string_view nameOrIndex) const;
    // A plain load: the new scene replaces the active one at the end of this frame.
    // Cancels a pending asynchronous load. Errors (unknown scene, bad file) are logged
    // and returned; the active scene stays.
    Result<void> loadScene(int buildIndex);
    Result<void> loadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    // Builds and activates a scene from a file at once (tests, tools), replacing the active one.
    Result<void> loadSceneFileNow(const std::filesystem::path& file, std::string name, int buildIndex);
    [[nodiscard]] bool loadPending() const;
    // Number of completed scene activations; lets a driver wait for a load.
    [[nodiscard]] long sceneLoadCount() const { return sceneLoads_; }
    [[nodiscard]] const std::string& lastLoadError() const { return lastLoadError_; }

    // --- sequences (used by Component)
    SequenceHandle startSequence(Component& owner, std::string name, Sequence sequence);
    void stopSequences(const Component& owner, std::string_view name);
    void stopSequence(SequenceHandle handle);
    void stopAllSequences(const Component& owner);
    [[nodiscard]] bool sequenceRunning(SequenceHandle handle) const;
    [[nodiscard]] std::size_t sequenceCount() const;

    // Quit requested by the game (device quit, window close).
    void requestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;
    struct SequenceEntry;
    struct PendingLoad;
    struct TypeCache {
        unsigned long generation = 0;
        std::vector<Component*> items;
    };
    // Held while objects run their creation and enable callbacks: until the outermost one
    // returns, components already active may not have been told, so lookups scan everything.
    struct ActivationScope {
        explicit ActivationScope(Runtime& r) : runtime(r) { ++runtime.activating_; }
        ~ActivationScope() { --runtime.activating_; }
        ActivationScope(const ActivationScope&) = delete;
        ActivationScope& operator=(const ActivationScope&) = delete;
        Runtime& runtime;
    };

    static bool slotBefore(const Component* a, const Component* b);
    template <typename T>
    static bool isA(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
    // Components in play (enabled on active objects) of one type, in creation order.
    [[nodiscard]] const std::vector<Component*>& liveOfType(std::type_index type, bool (*matches)(Component*)) const;
    // Told by Component as it is enabled on an active object, and as it leaves that state.
    void componentEntered(Component& c);
    void componentLeft(Component& c);
    // The component is going away: no list may keep it.
    void dropFromLists(Component& c);
    template <typename Call>
    void runCallback(FrameCallback callback, Call call);
    [[nodiscard]] CallbackList& list(FrameCallback callback) { return callbackLists_[static_cast<std::size_t>(callback)]; }
    void checkLiveLists() const;

    void registerComponent(Component& c);
    void forgetComponent(Component& c);
    void runStarts();
    void runFixedSteps();
    void resumeSequences(bool endOfFramePhase);
    void queueDueDestroys();
    void finishDestruction();
    void destroyNow(GameObject& object);
    void endComponent(Component& c);
    void activatePendingLoad();
    void advancePendingLoad();
    void unloadActiveScene();
    void compactComponents();
    Result<void> beginLoad(int buildIndex, bool async, std::shared_ptr<AsyncOperation> op);

    RuntimeSettings settings_;
    Time time_;
    std::unique_ptr<Registry> registry_;   // behind a pointer so users of the runtime need not see the field codecs
    Assets assets_;
    PrefStore* prefs_ = nullptr;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceByType_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::vector<BuildEntry> build_;
    std::unique_ptr<PendingLoad> pending_;
    long sceneLoads_ = 0;
    std::string lastLoadError_;

    std::vector<Component*> components_;
    bool componentsDirty_ = false;
    std::vector<Component*> live_;   // in play, in creation order (sorted by slot)
    unsigned long liveGeneration_ = 1;
    int activating_ = 0;
    mutable std::unordered_map<std::type_index, TypeCache> liveByType_;
    std::array<CallbackList, kFrameCallbackCount> callbackLists_{
        CallbackList{FrameCallback::Start}, CallbackList{FrameCallback::FixedUpdate}, CallbackList{FrameCallback::Update},
        CallbackList{FrameCallback::LateUpdate}, CallbackList{FrameCallback::OnGUI}};
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<std::pair<Ref<GameObject>, double>> timedDestroys_;   // object, due game time
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    unsigned long nextSequenceId_ = 1;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
};

}  // namespace bayline
