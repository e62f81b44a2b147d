// Scenes: the build list, plain and asynchronous loads (activation held until allowed),
// unloading the active scene and activating the next.
#include "platform/core/runtime.hpp"

#include <algorithm>

#include "platform/core/data_file.hpp"
#include "platform/core/log.hpp"
#include "platform/core/parse_number.hpp"
#include "platform/core/result.hpp"
#include "platform/core/runtime_private.hpp"
#include "platform/core/scene_builder.hpp"

namespace bayline {

namespace {
// Upper bound per call of advancePendingLoad: a scene with 10 roots needs three calls (4, 4, then
// 2). A root counts once however many children it has, since buildNext builds the whole tree under
// it.
constexpr std::size_t kAsyncRootsPerFrame = 4;
}  // namespace

// ---------------------------------------------------------------- scenes

namespace {

// assets/scenes/build.json: the scenes by build index (0 the menu, 1 the level scene).
struct BuildListEntry {
    std::string name;
    std::string file;   // relative to assets/scenes
    static void describeFields(FieldListOf<BuildListEntry> auto& f) {
        f.required("name", &BuildListEntry::name).required("file", &BuildListEntry::file);
    }
};

struct BuildList {
    static constexpr SchemaVersion kSchemaVersion{1, false};
    std::vector<BuildListEntry> scenes;
    static void describeFields(FieldListOf<BuildList> auto& f) { f.required("scenes", &BuildList::scenes); }
};

// Gathers every empty name or file before returning, so one read can report them all. An empty
// file in the second entry is reported under key "scenes", index 1, key "file".
std::vector<FieldError> validate(const BuildList& list) {
    std::vector<FieldError> problems;
    for (std::size_t i = 0; i < list.scenes.size(); ++i) {
        const JsonPath at = JsonPath().key("scenes").index(i);
        if (list.scenes[i].name.empty()) problems.push_back({at.key("name").str(), "a scene name"});
        if (list.scenes[i].file.empty()) problems.push_back({at.key("file").str(), "a scene file"});
    }
    return problems;
}

}  // namespace

// build_ is replaced only after the file has been read; on an error the previous list stays in
// use.
Result<void> Runtime::loadBuildList() {
    auto list = readDataFile<BuildList>(settings_.assetRoot / "scenes" / "build.json");
    if (!list) return Error{list.error()};
    std::vector<BuildEntry> entries;
    for (const BuildListEntry& e : list->scenes) entries.push_back({e.name, e.file});
    build_ = std::move(entries);
    return {};
}

// Names are tried before numbers, so a scene named "1" wins over build index 1, and of two equal
// names the lower index is returned. With two scenes in the build, "1" gives 1 and "2" gives
// nullopt.
std::optional<int> Runtime::buildIndexOf(std::string_view nameOrIndex) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == nameOrIndex) return static_cast<int>(i);
    // Digits only (no sign): an index beyond what an int holds is simply not in the build.
    if (!nameOrIndex.empty() && std::all_of(nameOrIndex.begin(), nameOrIndex.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        if (const std::optional<int> index = parseNumber<int>(nameOrIndex); index && *index < static_cast<int>(build_.size()))
            return *index;
    return std::nullopt;
}

// Prepares a load and stores it in pending_ as its last step, so a failed load leaves no record
// there. A plain load builds all its roots here and is stored with `ready` set; an asynchronous
// one only reads the file and checks the header, and advancePendingLoad builds the rest.
Result<void> Runtime::beginLoad(int buildIndex, bool async, std::shared_ptr<AsyncOperation> op) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        std::string message = fmt::format("no scene with build index {} (the build has {})", buildIndex, build_.size());
        log::error("scene", "{}", message);
        // Done is set for a refused index too, or code waiting for the operation to be done would
        // wait forever.
        if (op) {
            op->error_ = message;
            op->done_ = true;
        }
        return Error{message};
    }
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
    // The build takes over the parsed document, because an asynchronous load goes on reading roots
    // from it long after this function has returned.
    pending->build = std::make_unique<SceneBuild>(*this, std::move(doc).value(), file.string(), entry.name, buildIndex);
    if (auto r = pending->build->validateHeader(); !r) return fail(r.error());
    if (!async) {
        while (pending->build->built() < pending->build->rootCount())
            if (auto r = pending->build->buildNext(); !r) return fail(r.error());
        auto scene = pending->build->finish();
        if (!scene) return fail(scene.error());
        pending->ready = std::move(scene).value();
    }
    // Activation is left to advancePendingLoad, so the scene the caller may belong to is not
    // unloaded within this call.
    pending_ = std::move(pending);
    return {};
}

// The pending load is dropped before the index is checked, so a bad index cancels it as well.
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
    // Shared between the caller and the pending record, so the caller can still read the outcome
    // once the record is gone.
    auto op = std::make_shared<AsyncOperation>();
    pending_.reset();
    (void)beginLoad(buildIndex, true, op);
    return op;
}

// An unknown name also gives an operation, already done and holding the error, so the caller need
// not test for null.
std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(std::string_view name) {
    auto index = buildIndexOf(name);
    if (!index) {
        pending_.reset();   // as any new load, it cancels the one pending
        auto op = std::make_shared<AsyncOperation>();
        op->error_ = fmt::format("no scene named \"{}\" in the build", name);
        op->done_ = true;
        log::error("scene", "{}", op->error_);
        return op;
    }
    return loadSceneAsync(*index);
}

bool Runtime::loadPending() const { return pending_ != nullptr; }

// Takes a pending load one step further. One without `ready` is asynchronous, since plain loads
// are finished before they are stored; that is why p.op is used untested while building and tested
// for null only at the end.
void Runtime::advancePendingLoad() {
    if (!pending_) return;
    PendingLoad& p = *pending_;
    if (!p.ready) {
        // Asynchronous: a few root objects per frame, progress 0..0.9.
        for (std::size_t i = 0; i < kAsyncRootsPerFrame && p.build->built() < p.build->rootCount(); ++i) {
            if (auto r = p.build->buildNext(); !r) {
                lastLoadError_ = r.error();
                log::error("scene", "load stopped: {}", r.error());
                // `p` refers to the record pending_ owns, so the operation has to be filled in
                // before the reset destroys it.
                p.op->error_ = r.error();
                p.op->done_ = true;
                pending_.reset();
                return;
            }
        }
        // At least 1, so a scene without roots does not divide by zero. With 10 roots the first
        // call reports 0.9 * 4 / 10 = 0.36.
        const std::size_t total = std::max<std::size_t>(p.build->rootCount(), 1);
        p.op->progress_ = 0.9f * static_cast<float>(p.build->built()) / static_cast<float>(total);
        if (p.build->built() < p.build->rootCount()) return;
        // Reached in the same call that builds the last root. References may name objects of any
        // root, so they can resolve only now.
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
    // A held load keeps its finished scene in `ready` and returns here on each call. A plain load
    // has no operation and cannot be held.
    if (p.op && !p.op->allowSceneActivation) return;
    activatePendingLoad();
}

void Runtime::unloadActiveScene() {
    if (!active_) return;
    // Services are told while the objects still exist. The loop after this ends only because
    // destroyNow takes the root out of roots_, which is why it reads the list afresh each time.
    for (auto& s : services_) s->sceneUnloading(*this, *active_);
    while (!active_->roots_.empty()) destroyNow(*active_->roots_.back());
    // Sequences of destroyed components are finished; drop them now.
    std::erase_if(sequences_, [](const auto& e) { return e->finished && !e->running; });
    active_.reset();
}

void Runtime::activatePendingLoad() {
    // Moved out first, so that a load requested by a callback during the switch is stored as a new
    // pending one and does not disturb this one.
    std::unique_ptr<PendingLoad> p = std::move(pending_);
    unloadActiveScene();
    active_ = std::move(p->ready);
    // Live comes first, then the active states, then creation: the loop below relies on
    // activeInHierarchy being up to date.
    active_->live_ = true;
    for (auto& root : active_->roots_) root->refreshActiveInHierarchy();
    // Over a copy of the roots: a root kept across loads in its creation leaves this list, and
    // the roots after it would shift under the loop and be skipped. Roots the creations add
    // are created by whoever adds them.
    std::vector<GameObject*> roots;
    for (auto& root : active_->roots_) roots.push_back(root.get());
    // The creation of one root may destroy or deactivate another, so both are asked just before
    // its turn.
    for (GameObject* root : roots)
        if (!root->destroyed() && root->activeInHierarchy()) root->runCreationAndEnable();
    for (auto& s : services_) s->sceneActivated(*this, *active_);
    ++sceneLoads_;
    compactComponents();
    // Set after creation and the services, so whoever sees the operation done finds the new scene
    // active.
    if (p->op) {
        p->op->progress_ = 1.0f;
        p->op->done_ = true;
    }
    log::info("scene", "scene \"{}\" (build index {}) active", active_->name(), active_->buildIndex());
}

// Loads a file that need not be in the build list and activates it before returning. Nothing
// changes until the scene is completely built: on failure the active scene and any pending load
// stay, on success the pending load is replaced.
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

}  // namespace bayline
