/*
 * Drives the game one frame at a time: it advances the clock, runs component callbacks and
 * sequences in a fixed order, and leaves queued destruction and the switch to a pending scene for
 * the end of the frame. Components in play are held in live_, sorted by registration, and in one
 * list per callback. A scene load is built aside in a PendingLoad and replaces the active scene
 * only once it is complete. The last part resolves object paths and component references for the
 * field codecs, deferring references until their targets can exist.
 */
#include "platform/core/runtime.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/event_list.hpp"
#include "platform/core/log.hpp"
#include "platform/core/parse_number.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/result.hpp"
#include "platform/core/scene_builder.hpp"

namespace bayline {

GameObject* findAmong(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view segment);

namespace {
// Added wherever a sum is compared with a due time: a clock at 0.9999999 then counts as having
// reached 1.0, instead of costing one more frame.
constexpr double kTimeEpsilon = 1e-6;   // float frame deltas summed in double
// Limits catch-up work: with a step of 0.02 s, a frame of 1 s would owe 50 steps but runs 16.
constexpr int kMaxFixedStepsPerFrame = 16;
constexpr std::size_t kAsyncRootsPerFrame = 4;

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

// One started sequence. running is set while its code is on the call stack and keeps it from being
// resumed again or erased; finished marks it for removal at the next sweep.
struct Runtime::SequenceEntry {
    unsigned long id = 0;
    std::string name;
    Ref<Component> owner;
    Sequence sequence;
    bool running = false;
    bool finished = false;
};

// A load that has not been activated yet. build holds the partly built scene, and ready is set
// once the scene is whole; activation needs only ready.
struct Runtime::PendingLoad {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;      // null for a plain load
    std::unique_ptr<SceneBuild> build;
    std::unique_ptr<Scene> ready;
};

Runtime::Runtime(const RuntimeSettings& settings)
    : settings_(settings),
      registry_(std::make_unique<Registry>()),
      assets_(settings.assetRoot),
      kept_(std::make_unique<Scene>("KeptObjects", -1)) {
    // Live from the start, so objects created before the first scene load can already run.
    kept_->live_ = true;
    // Caches the parsed document only; a template "door" is read from templates/door.json under
    // the asset root, and the objects are built anew by each instantiate call.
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
    // Destroying the kept objects only marks their sequences finished; this frees them.
    sequences_.clear();
}

PrefStore& Runtime::prefs() { return prefs_ ? *prefs_ : gMissingStore; }

// ---------------------------------------------------------------- frame loop

void Runtime::frame(float unscaledDelta) {
    time_.unscaledDeltaTime = unscaledDelta;
    // With timeScale 0, time stands still while unscaledTime goes on, which is what separates
    // Seconds waits from RealSeconds waits.
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.unscaledTime += unscaledDelta;
    time_.time += time_.deltaTime;
    // The first frame seeds the average. Later ones keep 80 percent of it: 0.010 followed by a
    // delta of 0.020 gives 0.012.
    time_.smoothDeltaTime = time_.frameCount == 0 ? time_.deltaTime : time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;
    ++time_.frameCount;

    for (auto& s : services_) s->beginFrame(*this);
    // Must come before the fixed steps and Update, since runCallback passes over components that
    // have not started.
    runStarts();
    runFixedSteps();
    for (auto& s : services_) s->uiEvents(*this);
    runCallback(FrameCallback::Update, [](Component& c) { c.update(); });
    // Waits other than EndOfFrame end here, between Update and LateUpdate; the second call below
    // handles only EndOfFrame.
    resumeSequences(false);
    runCallback(FrameCallback::LateUpdate, [](Component& c) { c.lateUpdate(); });
    for (auto& s : services_) s->afterUpdate(*this);
    if (!settings_.headless)
        for (auto& s : services_) s->render(*this);
    runCallback(FrameCallback::OnGUI, [](Component& c) { c.onGUI(); });
    time_.inEndOfFrame = true;
    resumeSequences(true);
    time_.inEndOfFrame = false;
    // Due objects are only queued here; finishDestruction follows directly, so they still go in
    // this frame. The due time is in scaled time and does not approach while timeScale is 0.
    std::erase_if(timedDestroys_, [this](const std::pair<Ref<GameObject>, double>& due) {
        if (!due.first) return true;   // already gone with its scene
        if (due.second > time_.time) return false;
        destroy(*due.first);
        return true;
    });
    finishDestruction();
    // Switching scenes here means that none of this frame's callback loops is under way when the
    // old scene's components are torn down.
    advancePendingLoad();
    compactComponents();
}

void Runtime::runStarts() {
#ifndef NDEBUG
    checkLiveLists();
#endif
    CallbackList& starts = list(FrameCallback::Start);
    starts.compact();
    // By index, re-reading the size: a start() may bring more components into play.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        Component* c = starts[i];
        // Checked right before the call, because an earlier start() in this loop may have disabled
        // or destroyed this component.
        if (c && !c->started_ && c->awoken_ && c->enableNotified_ && c->owner_->inLiveScene()) {
            c->started_ = true;
            c->start();
        }
    }
    starts.markStale();
}

template <typename Call>
void Runtime::runCallback(FrameCallback callback, Call call) {
    CallbackList& entries = list(callback);
    entries.compact();
    const std::uint8_t bit = callbackBit(callback);
    // Components brought into play meanwhile wait for the next frame, as they wait to start.
    for (std::size_t i = 0, n = entries.size(); i < n; ++i) {
        Component* c = entries[i];
        // A component disabled or destroyed earlier in this pass can still have its place in the
        // list, so the entry and its flags decide, not its presence.
        if (!c || !c->enableNotified_ || !c->started_) continue;
        call(*c);
        // Read after the call so that a bit set during it is noticed; the list is only marked, not
        // compacted, while the loop is using its indices.
        if (c->unusedCallbacks_ & bit) entries.markStale();
    }
}

void Runtime::runFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With a step of 0.02 and a frame of 0.05, this runs two steps and carries 0.01 over to the
    // next frame. The epsilon may let a step through slightly early, which leaves the accumulator
    // just below zero.
    while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        time_.fixedTime += time_.fixedDeltaTime;
        runCallback(FrameCallback::FixedUpdate, [this](Component& c) { c.fixedUpdate(time_.fixedDeltaTime); });
        // Physics follows the components, so a step works on what fixedUpdate has just set.
        for (auto& s : services_) s->physicsStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;  // drop the backlog after a stall
}

// ---------------------------------------------------------------- sequences

SequenceHandle Runtime::startSequence(Component& owner, std::string name, Sequence sequence) {
    // An empty handle is returned and nothing is stored.
    if (!sequence.valid()) return {};
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = nextSequenceId_++;
    entry->name = std::move(name);
    entry->owner.reset(&owner);
    entry->sequence = std::move(sequence);
    // Set before the first resume, so the coroutine has its clock when it reaches its first wait.
    entry->sequence.handle().promise().clock = &time_;
    // Refers to the heap entry, not to the vector element: the sequence may start others while it
    // runs, and sequences_ may then reallocate.
    SequenceEntry& e = *entry;
    sequences_.push_back(std::move(entry));
    // Runs at once up to its first wait, as the game expects of a started sequence.
    e.running = true;
    e.sequence.handle().resume();
    e.running = false;
    if (e.sequence.handle().done()) e.finished = true;
    return {e.id};
}

void Runtime::stopSequences(const Component& owner, std::string_view name) {
    // Marks all of the owner's sequences with this name. Nothing is erased here, so a sequence may
    // stop itself while its own code is running.
    for (auto& e : sequences_)
        if (e->owner.get() == &owner && e->name == name) e->finished = true;
}

void Runtime::stopSequence(SequenceHandle handle) {
    for (auto& e : sequences_)
        if (e->id == handle.id) e->finished = true;
}

void Runtime::stopAllSequences(const Component& owner) {
    for (auto& e : sequences_)
        if (e->owner.get() == &owner) e->finished = true;
}

bool Runtime::sequenceRunning(SequenceHandle handle) const {
    // A sequence that has ended and been swept out is no longer found, which also counts as not
    // running.
    for (const auto& e : sequences_)
        if (e->id == handle.id) return !e->finished;
    return false;
}

std::size_t Runtime::sequenceCount() const {
    // Finished entries stay in the vector until the next sweep, so its size would be too high.
    return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](const auto& e) { return !e->finished; }));
}

void Runtime::resumeSequences(bool endOfFramePhase) {
    // Resume from a snapshot: resumed code may start or stop sequences.
    std::vector<SequenceEntry*> due;
    for (auto& e : sequences_) {
        if (e->finished || e->running) continue;
        // The owner is gone, so the sequence is ended without being resumed; its code could
        // otherwise reach into a dead component.
        if (!e->owner) {
            e->finished = true;
            continue;
        }
        const WaitState& w = e->sequence.handle().promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::EndOfFrame:
                // A deadline of 0 lets the wait end in the same frame it began; any other value
                // holds it until a later frame. A wait begun during this pass is not picked up
                // again by it, because due is already collected.
                ready = endOfFramePhase && (w.deadline == 0.0 || w.sinceFrame < time_.frameCount);
                break;
            case WaitKind::Seconds:
                // The frame test makes even a wait of zero seconds last until the next frame. A
                // wait of 0.5 begun at time 1.0 has its deadline at 1.5.
                ready = !endOfFramePhase && w.sinceFrame < time_.frameCount && time_.time + kTimeEpsilon >= w.deadline;
                break;
            case WaitKind::RealSeconds:
                // Measured against unscaledTime, so it also ends while the game is paused by
                // timeScale 0.
                ready = !endOfFramePhase && w.sinceFrame < time_.frameCount && time_.unscaledTime + kTimeEpsilon >= w.deadline;
                break;
            case WaitKind::NextFrame: ready = !endOfFramePhase && w.sinceFrame < time_.frameCount; break;
            // The condition is polled once per frame, in the main pass; an empty function is never
            // ready.
            case WaitKind::Until: ready = !endOfFramePhase && w.until && w.until(); break;
            case WaitKind::None: ready = !endOfFramePhase; break;
        }
        if (ready) due.push_back(e.get());
    }
    for (SequenceEntry* e : due) {
        // A sequence resumed earlier in this loop may have stopped this one or destroyed its owner
        // since it was collected.
        if (e->finished || !e->owner) continue;
        e->running = true;
        e->sequence.handle().resume();
        e->running = false;
        if (e->sequence.handle().done()) e->finished = true;
    }
    // Erasing an entry destroys its coroutine frame, so one that is still running further up the
    // call stack is kept for a later sweep.
    std::erase_if(sequences_, [](const auto& e) { return e->finished && !e->running; });
}

// ---------------------------------------------------------------- objects

void Runtime::registerComponent(Component& c) {
    // slot_ is the component's index in components_, and as new ones go to the end it also gives
    // the registration order that live_ is sorted by.
    c.slot_ = components_.size();
    components_.push_back(&c);
}

void Runtime::forgetComponent(Component& c) {
    dropFromLists(c);
    // The slot may already be null after endComponent, or belong to another component after a
    // compaction, so it is cleared only if it still holds this one.
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        componentsDirty_ = true;
    }
    c.destroyed_ = true;
}

bool Runtime::slotBefore(const Component* a, const Component* b) { return a->slot_ < b->slot_; }

void Runtime::componentEntered(Component& c) {
    // Keeps live_ sorted however late a component is enabled: with slots 2, 5 and 9 in play, slot
    // 7 goes in before 9. liveOfType therefore answers in registration order.
    live_.insert(std::upper_bound(live_.begin(), live_.end(), &c, slotBefore), &c);
    // Outdates all the per-type caches at once; each is refilled when its type is next asked for.
    ++liveGeneration_;
    for (CallbackList& l : callbackLists_) l.add(c);
}

void Runtime::componentLeft(Component& c) {
    // The binary search gives only a position, so the pointer is compared as well; a component
    // that is not listed changes nothing in live_.
    auto it = std::lower_bound(live_.begin(), live_.end(), &c, slotBefore);
    if (it != live_.end() && *it == &c) live_.erase(it);
    ++liveGeneration_;
    // Marked rather than compacted, because a component can leave play in the middle of a callback
    // loop over one of these lists.
    for (CallbackList& l : callbackLists_) l.markStale();
}

void Runtime::dropFromLists(Component& c) {
    // Only a component in play is in live_, so one that is disabled skips that step but is still
    // cleared from the callback lists.
    if (c.enableNotified_) componentLeft(c);
    for (CallbackList& l : callbackLists_) l.clear(c);
}

const std::vector<Component*>& Runtime::liveOfType(std::type_index type, bool (*matches)(Component*)) const {
    // Shared by all scans on this thread: the next one overwrites it, so a caller that may trigger
    // another lookup must copy the result first.
    static thread_local std::vector<Component*> scanned;
    if (activating_ > 0) {
        // Mid-activation some active components are not yet told: ask each one.
        scanned.clear();
        for (Component* c : components_)
            if (c && !c->destroyed_ && c->isActiveAndEnabled() && matches(c)) scanned.push_back(c);
        return scanned;
    }
    TypeCache& cache = liveByType_[type];
    // Equal generations mean that no component has entered or left play since the cache was
    // filled. A refill changes the vector that earlier callers got by reference.
    if (cache.generation != liveGeneration_) {
        cache.items.clear();
        for (Component* c : live_)
            if (matches(c)) cache.items.push_back(c);
        cache.generation = liveGeneration_;
    }
    return cache.items;
}

// Debug builds check at each frame that the lists agree with the flags they stand for.
void Runtime::checkLiveLists() const {
    std::size_t inPlay = 0;
    for (const Component* c : components_) {
        if (!c || c->destroyed_) continue;
        const bool flagInStep = c->isActiveAndEnabled() == c->enableNotified_;
        if (!flagInStep)
            log::error("core", "component \"{}\" on \"{}\": in-play flag out of step", c->typeName_, c->owner_->name);
        // Logged before the assert, so the component is named even when the program ends here.
        BAYLINE_ASSERT(flagInStep);
        if (c->enableNotified_) ++inPlay;
    }
    const bool listInStep = inPlay == live_.size() && std::is_sorted(live_.begin(), live_.end(), slotBefore);
    if (!listInStep) log::error("core", "{} components in play but {} listed", inPlay, live_.size());
    BAYLINE_ASSERT(listInStep);
}

void Runtime::compactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, nullptr);
    // Erasing moves later entries down, so their slots are rewritten. Their relative order is
    // unchanged, which keeps live_ sorted without touching it.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    componentsDirty_ = false;
}

GameObject& Runtime::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    // adoptChild takes over ownership and the placing of a child; the rest of this method deals
    // with roots.
    if (parent) return parent->adoptChild(std::move(object));
    GameObject& ref = *object;
    // Without an active scene the object goes to the kept scene, where it also survives later
    // loads.
    Scene* scene = active_ ? active_.get() : kept_.get();
    ref.scene_ = scene;
    scene->roots_.push_back(std::move(object));
    ref.refreshActiveInHierarchy();
    return ref;
}

Result<GameObject*> Runtime::instantiate(const std::string& templateName, GameObject* parent) {
    auto asset = assets_.load<TemplateAsset>(templateName);
    if (!asset) return Error{asset.error()};
    // The tree is built unattached, so a template that fails to build leaves nothing behind in the
    // scene.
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
    // Runs only after the tree is in its scene, so creation callbacks can already find the object
    // and its surroundings.
    if (ref.activeInHierarchy()) ref.runCreationAndEnable();
    return &ref;
}

void Runtime::destroy(GameObject& object) {
    // Queues an object once however often it is asked for. destroyNow sets the same flag, so
    // requests made during teardown are ignored too.
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(&object);
}

void Runtime::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) return destroy(object);
    // The object is not marked yet, so an immediate destroy can still overtake the delay; the Ref
    // then reads null and the entry is dropped.
    timedDestroys_.emplace_back(Ref<GameObject>(&object), time_.time + delaySeconds);
}

// The same component may be queued twice; finishDestruction passes over the second entry.
void Runtime::destroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

// Does not wait for the end of the frame: an object with an owner is freed before this returns, so
// the caller's reference must not be used again.
void Runtime::destroyImmediate(GameObject& object) { destroyNow(object); }

// onDestroy, then the component leaves every list; its memory stays with its object.
void Runtime::endComponent(Component& c) {
    // A component that never awoke gets no onDestroy.
    if (c.awoken_) c.onDestroy();
    // Comes after onDestroy, so sequences started there are stopped as well.
    stopAllSequences(c);
    dropFromLists(c);
    c.destroyed_ = true;
    c.endLifetime();
    // Nulled, not erased, so that the other components' slots stay right and a loop over
    // components_ by index can go on.
    components_[c.slot_] = nullptr;
    componentsDirty_ = true;
}

void Runtime::destroyNow(GameObject& object) {
    // The disable callbacks run for the whole subtree before the first onDestroy, while all of its
    // objects are still there.
    if (object.activeInHierarchy()) object.runDisable();
    // Children first, so a parent's onDestroy can still see nothing dangling of its own.
    std::function<void(GameObject&)> endAll = [&](GameObject& o) {
        for (auto& child : o.children_) endAll(*child);
        for (auto& c : o.components_)
            if (!c->destroyed_) endComponent(*c);
        o.destroyRequested_ = true;
        o.endLifetime();
    };
    endAll(object);
    // Holds the object from the moment it leaves its list until the method returns, so the list is
    // already in order when the destructors run.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (object.parent_) take(object.parent_->children_);
    else if (object.scene_) take(object.scene_->roots_);
    // `owned` frees the subtree here; an object with no owner (detached) is freed by its holder.
}

void Runtime::finishDestruction() {
    // Taken out of the member first: components queued by the callbacks below go into the emptied
    // queue and wait for the next frame instead of growing the vector being walked.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c || c->destroyed_) continue;
        if (c->enableNotified_) c->deliverDisable();
        endComponent(*c);
        auto& list = c->owner_->components_;
        // Frees the component's memory, which is possible only now that endComponent has removed
        // it from the lists.
        std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    // Taken after the components are done, so objects that their callbacks asked to destroy still
    // go in this call.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    // The Ref is null when an earlier entry was this object's ancestor and took it along.
    for (auto& ref : objects)
        if (GameObject* o = ref.get()) destroyNow(*o);
}

void Runtime::keepAcrossLoads(GameObject& object) {
    // The whole tree moves, even when the call names a child deep inside it.
    GameObject* root = object.root();
    if (root->scene_ == kept_.get()) return;
    // A root that is in no scene belongs to someone else and is left alone.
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

std::vector<GameObject*> Runtime::roots() const {
    std::vector<GameObject*> out;
    // Active scene first, then the kept objects; findWithTag relies on this order when both have a
    // match.
    if (active_)
        for (auto& r : active_->roots_) out.push_back(r.get());
    for (auto& r : kept_->roots_) out.push_back(r.get());
    return out;
}

namespace {
void collectTagged(GameObject& o, std::string_view tag, bool includeInactive, std::vector<GameObject*>& out) {
    if (o.destroyed()) return;
    // Leaves out the subtree as well, since nothing below an inactive object is active in the
    // hierarchy.
    if (!includeInactive && !o.activeInHierarchy()) return;
    if (o.tag == tag) out.push_back(&o);
    for (auto& c : o.children()) collectTagged(*c, tag, includeInactive, out);
}
}  // namespace

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots()) collectTagged(*r, tag, includeInactive, out);
    return out;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag, false);
    return all.empty() ? nullptr : all.front();
}

GameObject* Runtime::findPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    // "Yard/Gate/Latch" gives "Yard" here, and "Gate/Latch" is then searched for below it. Without
    // a slash, the whole path is the root's name.
    std::string_view first = path.substr(0, slash);
    GameObject* root = active_ ? findAmong(active_->roots_, first) : nullptr;
    // Kept roots are tried only when the active scene has no root of this name. If it has one but
    // the rest of the path fails, the answer is null.
    if (!root) root = findAmong(kept_->roots_, first);
    if (!root) return nullptr;
    if (slash == std::string_view::npos) return root;
    return root->findChild(path.substr(slash + 1));
}

void Runtime::forEachComponent(const std::function<void(Component&)>& f) const {
    // By index with the size read again each time, because f may create components and so
    // reallocate the vector.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && !c->destroyed_ && c->owner_->inLiveScene()) f(*c);
}

// ---------------------------------------------------------------- scenes

Result<void> Runtime::loadBuildList() {
    const auto file = settings_.assetRoot / "scenes" / "build.json";
    auto doc = loadJsonFile(file);
    if (!doc) return Error{doc.error()};
    const Value* scenes = doc->find("scenes");
    if (!scenes || !scenes->isArray())
        return Error{fmt::format("{}: at scenes: expected an array of {{\"name\", \"file\"}} entries", file.string())};
    // Collected aside, so a bad entry leaves the previous build list in place.
    std::vector<BuildEntry> entries;
    for (std::size_t i = 0; i < scenes->asArray().size(); ++i) {
        const Value& e = scenes->asArray()[i];
        const Value* name = e.find("name");
        const Value* path = e.find("file");
        if (!name || !name->isString() || !path || !path->isString())
            return Error{fmt::format("{}: at scenes[{}]: expected a name and a file", file.string(), i)};
        entries.push_back({name->asString(), path->asString()});
    }
    build_ = std::move(entries);
    return {};
}

std::optional<int> Runtime::buildIndexOf(std::string_view nameOrIndex) const {
    // Names win over indices: a scene named "2" is found here before "2" is read as a number.
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == nameOrIndex) return static_cast<int>(i);
    // Digits only (no sign): an index beyond what an int holds is simply not in the build.
    if (!nameOrIndex.empty() && std::all_of(nameOrIndex.begin(), nameOrIndex.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        if (const std::optional<int> index = parseNumber<int>(nameOrIndex); index && *index < static_cast<int>(build_.size()))
            return *index;
    return std::nullopt;
}

Result<void> Runtime::beginLoad(int buildIndex, bool async, std::shared_ptr<AsyncOperation> op) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        std::string message = fmt::format("no scene with build index {} (the build has {})", buildIndex, build_.size());
        log::error("scene", "{}", message);
        if (op) {
            op->error_ = message;
            op->done_ = true;
        }
        return Error{message};
    }
    // The index has been checked above, so this access is in range.
    const BuildEntry& entry = build_[buildIndex];
    const auto file = settings_.assetRoot / "scenes" / entry.file;
    auto doc = loadJsonFile(file);
    auto fail = [&](const std::string& message) -> Result<void> {
        lastLoadError_ = message;
        log::error("scene", "load of \"{}\" stopped: {}", entry.name, message);
        if (op) {
            op->error_ = message;
            op->done_ = true;
        }
        return Error{message};
    };
    if (!doc) return fail(doc.error());
    auto pending = std::make_unique<PendingLoad>();
    pending->buildIndex = buildIndex;
    pending->op = std::move(op);
    pending->build = std::make_unique<SceneBuild>(*this, std::move(doc).value(), file.string(), entry.name, buildIndex);
    if (auto r = pending->build->validateHeader(); !r) return fail(r.error());
    // A plain load builds the whole scene before returning, so the caller learns of errors at
    // once; the switch itself still waits for advancePendingLoad.
    if (!async) {
        while (pending->build->built() < pending->build->rootCount())
            if (auto r = pending->build->buildNext(); !r) return fail(r.error());
        auto scene = pending->build->finish();
        if (!scene) return fail(scene.error());
        pending->ready = std::move(scene).value();
    }
    // Reached only when nothing has failed, so the active scene goes on running after a bad load.
    pending_ = std::move(pending);
    return {};
}

Result<void> Runtime::loadScene(int buildIndex) {
    pending_.reset();  // a plain load cancels any pending asynchronous one
    return beginLoad(buildIndex, false, nullptr);
}

Result<void> Runtime::loadScene(std::string_view name) {
    auto index = buildIndexOf(name);
    if (!index) {
        log::error("scene", "no scene named \"{}\" in the build", name);
        return Error{fmt::format("no scene named \"{}\" in the build", name)};
    }
    return loadScene(*index);
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.reset();
    (void)beginLoad(buildIndex, true, op);
    return op;
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(std::string_view name) {
    auto index = buildIndexOf(name);
    // -1 is never in the build, so an unknown name comes back as an operation that is already done
    // and carries an error.
    return loadSceneAsync(index ? *index : -1);
}

bool Runtime::loadPending() const { return pending_ != nullptr; }

void Runtime::advancePendingLoad() {
    if (!pending_) return;
    PendingLoad& p = *pending_;
    // ready is already set for a plain load, and for an asynchronous one that was finished earlier
    // and is waiting to be activated.
    if (!p.ready) {
        // Asynchronous: a few root objects per frame, progress 0..0.9.
        for (std::size_t i = 0; i < kAsyncRootsPerFrame && p.build->built() < p.build->rootCount(); ++i) {
            if (auto r = p.build->buildNext(); !r) {
                lastLoadError_ = r.error();
                log::error("scene", "load stopped: {}", r.error());
                p.op->error_ = r.error();
                p.op->done_ = true;
                // Comes after the operation is filled in, because p refers to the object this
                // frees.
                pending_.reset();
                return;
            }
        }
        // At least 1, so a scene without roots does not divide by zero.
        const std::size_t total = std::max<std::size_t>(p.build->rootCount(), 1);
        // With 10 roots, 4 are built in the first frame, which gives 0.9 * 4 / 10 = 0.36.
        p.op->progress_ = 0.9f * static_cast<float>(p.build->built()) / static_cast<float>(total);
        if (p.build->built() < p.build->rootCount()) return;
        auto scene = p.build->finish();
        if (!scene) {
            lastLoadError_ = scene.error();
            log::error("scene", "load stopped: {}", scene.error());
            p.op->error_ = scene.error();
            p.op->done_ = true;
            pending_.reset();
            return;
        }
        p.ready = std::move(scene).value();
        p.op->progress_ = 0.9f;
    }
    // A finished asynchronous load stays at 0.9 until its holder allows activation; a plain load
    // has no operation and goes straight on.
    if (p.op && !p.op->allowSceneActivation) return;
    activatePendingLoad();
}

void Runtime::unloadActiveScene() {
    if (!active_) return;
    // Services are told while the scene's objects still exist, so they can let go of them.
    for (auto& s : services_) s->sceneUnloading(*this, *active_);
    while (!active_->roots_.empty()) destroyNow(*active_->roots_.back());
    // Sequences of destroyed components are finished; drop them now.
    std::erase_if(sequences_, [](const auto& e) { return e->finished && !e->running; });
    active_.reset();
}

void Runtime::activatePendingLoad() {
    // Moved out first, so a load requested by a callback during the switch becomes a new pending
    // load and leaves this one intact.
    std::unique_ptr<PendingLoad> p = std::move(pending_);
    unloadActiveScene();
    active_ = std::move(p->ready);
    active_->live_ = true;
    // Settles the active state of all roots before the first creation callback, so that callback
    // can already find objects in roots that come later.
    for (auto& root : active_->roots_) root->refreshActiveInHierarchy();
    // By index with the size read again, because a creation callback may add roots to this vector.
    for (std::size_t i = 0; i < active_->roots_.size(); ++i) {
        GameObject* root = active_->roots_[i].get();
        if (root->activeInHierarchy()) root->runCreationAndEnable();
    }
    for (auto& s : services_) s->sceneActivated(*this, *active_);
    ++sceneLoads_;
    compactComponents();
    // Reported last, so whoever sees the operation done finds the new scene active and its
    // creation callbacks run.
    if (p->op) {
        p->op->progress_ = 1.0f;
        p->op->done_ = true;
    }
    log::info("scene", "scene \"{}\" (build index {}) active", active_->name(), active_->buildIndex());
}

// Replaces the active scene before returning instead of at the end of the frame, and discards any
// pending load. If reading or building fails, both are left as they were.
Result<void> Runtime::loadSceneFileNow(const std::filesystem::path& file, std::string name, int buildIndex) {
    auto doc = loadJsonFile(file);
    if (!doc) return Error{doc.error()};
    auto scene = buildScene(*this, doc.value(), file.string(), std::move(name), buildIndex);
    if (!scene) return Error{scene.error()};
    pending_ = std::make_unique<PendingLoad>();
    pending_->ready = std::move(scene).value();
    activatePendingLoad();
    return {};
}

// ---------------------------------------------------------------- reference helpers

GameObject* resolveObjectPath(FieldContext& ctx, const std::string& path) {
    if (!ctx.runtime) return nullptr;
    if (ctx.localRoot) {
        // Inside a template, an empty path or "." means its own root.
        if (path.empty() || path == ".") return ctx.localRoot;
        // Paths below the local root come first, so a template's own object wins over one of the
        // same name in the scene.
        if (GameObject* o = ctx.localRoot->findChild(path)) return o;
        const auto slash = path.find('/');
        const std::string_view first = std::string_view(path).substr(0, slash);
        // The path may also begin with the root's own name: under a root "Door", the path
        // "Door/Handle" leads to its child "Handle". A path that matches neither way falls through
        // to the scene.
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
    // Only a context without a scene gets here with no root; it searches the running game instead.
    if (!root) return ctx.runtime->findPath(path);
    return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
}

std::string objectPathOf(const GameObject* object) { return object ? object->path() : std::string(); }

Component* findComponentByType(GameObject& object, std::string_view typeName, int index) {
    const ComponentType* type = object.runtime().registry().find(typeName);
    if (!type) return nullptr;
    int seen = 0;
    for (const auto& c : object.components()) {
        // Instances of derived classes count as well, and destroyed components take up no index.
        if (c->isDestroyed() || !type->isInstance(*c)) continue;
        // Counts from zero: index 1 passes over the first match and returns the second.
        if (seen++ == index) return c.get();
    }
    return nullptr;
}

const std::string& componentTypeName(const Component& c) { return c.typeName(); }

Assets& assetsOf(FieldContext& ctx) {
    // One of the two must be set; the runtime's assets win when both are.
    BAYLINE_ASSERT(ctx.runtime || ctx.dataAssets);
    return ctx.runtime ? ctx.runtime->assets() : *ctx.dataAssets;
}

std::optional<FieldError> Codec<Ref<GameObject>>::read(Ref<GameObject>& dst, const Value& v, FieldContext& ctx,
                                                       const JsonPath& p) {
    // Null clears the reference at once, as there is nothing to look up.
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
    // Deferred because the object named may not be built yet when this field is read. The lambda
    // keeps the addresses of dst and ctx, so both must stay where they are until it has run; the
    // path texts are copied.
    ctx.defer([target, context, path, pathText]() -> std::optional<FieldError> {
        GameObject* object = resolveObjectPath(*context, path);
        if (!object) return FieldError{pathText, fmt::format("a reference to an existing object (no object \"{}\")", path)};
        target->reset(object);
        return std::nullopt;
    });
    return std::nullopt;
}

}  // namespace bayline
