// The real level scene, headless, against Bullet on its own, in the same run:
//   BM_LevelFrameVsBareSteps   a whole frame of a level being driven (every component, the
//                              UI, sound, sequences and physics) against the bare Bullet
//                              steps that frame holds, in a world built from the same
//                              colliders and bodies (the car on btRaycastVehicle)
//   BM_LevelLoadVsParse        building and activating the level scene on a fresh runtime
//                              against reading and decoding every file that load read
// BM_ChallengeFrameVsBareSteps and BM_ChallengeLoadVsParse do the same with the parking
// challenge's scene (Day_Car with its second level), BM_TownFrameVsBareSteps and
// BM_TownLoadVsParse with the free-driving town (Day_Scene); BM_VanLevelFrameVsBareSteps the
// level frame with the heaviest car of the garage, the van, chosen.
// Each reports engine_us, baseline_us and their ratio.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_modules.hpp"
#include "platform/app/game_host.hpp"
#include "platform/app/store_journal.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/core/value.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/material.hpp"
#include "platform/render/texture.hpp"
#include "ratio_report.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace {

namespace fs = std::filesystem;
using namespace bayline;
using Clock = std::chrono::steady_clock;

constexpr int kLevelIndex = 9;          // level 10: parked cars and a wall around the bay
constexpr int kChallengeIndex = 1;      // challenge 2: two obstacle cars beside the bay, no clock
constexpr float kStep = 0.02f;
constexpr float kCruise = 3.0f;         // speed value held while circling

btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
// Bullet's constructor takes w last, while glm's own takes it first, so the parts are passed by
// name.
btQuaternion bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// A temporary folder that lives as long as the object: made with a unique name in the constructor,
// deleted with its contents in the destructor.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "bayline-level-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        // Taking the error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// ---------------------------------------------------------------- the level, driven

// The car circles at walking pace with full left lock, clear of the parked cars.
// The scenes measured: the level scene with level 10, the challenge scene with challenge 2.
struct MeasuredScene {
    const char* start;      // build index or name
    const char* file;       // under assets/scenes
    const char* name;
    int buildIndex;
    const char* levelKey;   // the saved-state key that picks the layout
    int levelIndex;
    int car = 0;            // the garage's car chosen (and owned)
};
constexpr MeasuredScene kLevelScene{"1", "level.json", "Level", 1, "CurrentLevel", kLevelIndex};
constexpr MeasuredScene kChallengeScene{"Day_Car", "day_car.json", "Day_Car", 2, "LevelID", kChallengeIndex};
// The town has one layout; its key picks the first car.
constexpr MeasuredScene kTownScene{"Day_Scene", "day_scene.json", "Day_Scene", 5, "CarID", 0};
constexpr int kHeaviestCar = 5;         // the van
constexpr MeasuredScene kVanLevelScene{"1", "level.json", "Level", 1, "CurrentLevel", kLevelIndex, kHeaviestCar};

// The game running headless on one measured scene, with the car kept circling by key states alone,
// as a player would drive it.
struct DrivenLevel {
    // Declared before the host, so it is destroyed after it and the folder outlasts the game that
    // uses it.
    TempFolder data;
    std::unique_ptr<app::GameHost> host;
    input::Input* input = nullptr;

    explicit DrivenLevel(const MeasuredScene& scene) {
        app::Options options;
        options.headless = true;
        options.dataDir = data.path();
        host = std::make_unique<app::GameHost>(options, gameModules());
        // All saved state is written before the start, because the scene picks its layout and car
        // from it. For the town, levelKey is itself "CarID"; both writes then store 0 and agree.
        host->runtime().prefs().setInt(scene.levelKey, scene.levelIndex);
        // For the van the keys written here are "Car5" with 3 and then "CarID" with 5.
        host->runtime().prefs().setInt("Car" + std::to_string(scene.car), 3);
        host->runtime().prefs().setInt("CarID", scene.car);
        if (auto r = host->start(scene.start); !r) std::abort();
        input = host->runtime().service<input::Input>();
        // Left is pressed once and never released, whereas Up is decided anew in each frame().
        input->setKeyState(input::Key::Left, true);
        // Gets the car moving and turning before any frame is timed or the bare world is copied
        // from the scene.
        for (int i = 0; i < 240; ++i) frame();
    }
    void frame() {
        // The throttle is a plain on-off control: at a speed of 2.9 Up is held, at 3.0 it is
        // released until the speed drops again. The controller is looked up each frame, and with
        // none present the key stays up.
        const auto* car = vehicle::VehicleController2017::instance.get();
        input->setKeyState(input::Key::Up, car && car->currentSpeed < kCruise);
        host->fixedFrame();
    }
};

// ---------------------------------------------------------------- the same bodies, bare

struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Built from pointers to the four members above, so they must stay declared before it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet stores plain pointers to what it is given, so these vectors are the owners. Holding
    // unique_ptr keeps each address unchanged when a vector grows.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    // Finds the nearest body, starting at the object itself and climbing through its parents; null
    // means the collider belongs to fixed scenery.
    static physics::Rigidbody* bodyOf(GameObject* o) {
        for (; o; o = o->parent())
            if (auto* rb = o->getComponent<physics::Rigidbody>()) return rb;
        return nullptr;
    }

    // Makes a new shape with the object's scale worked into its dimensions and keeps it in
    // `shapes`. The scale is taken without sign, as a mirrored object still needs positive
    // extents. Returns null for a collider type not handled here and for a mesh of fewer than
    // three vertices; callers skip those.
    btCollisionShape* shapeOf(const physics::Collider& c) {
        const glm::vec3 s = glm::abs(c.transform().lossyScale());
        if (const auto* box = dynamic_cast<const physics::BoxCollider*>(&c)) {
            // Bullet wants half extents: a size of 2 at scale 3 gives 2 * 3 * 0.5 = 3. The lower
            // limit keeps a flat box from having no thickness at all.
            shapes.push_back(std::make_unique<btBoxShape>(bt(glm::max(glm::abs(box->size) * s * 0.5f, glm::vec3(1e-3f)))));
        } else if (const auto* sphere = dynamic_cast<const physics::SphereCollider*>(&c)) {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 2, 1) becomes 1.
            shapes.push_back(std::make_unique<btSphereShape>(sphere->radius * std::max({s.x, s.y, s.z})));
        } else if (const auto* capsule = dynamic_cast<const physics::CapsuleCollider*>(&c)) {
            const float r = capsule->radius * std::max(s.x, s.z);
            // Bullet's capsule height is the distance between the centres of the two caps, not the
            // full length. A full height of 2 with radius 0.5 passes 1; a capsule no taller than
            // its caps passes 0 and is in effect a sphere.
            shapes.push_back(std::make_unique<btCapsuleShape>(r, std::max(capsule->height * s.y - 2.0f * r, 0.0f)));
        } else if (const auto* mesh = dynamic_cast<const physics::MeshCollider*>(&c)) {
            std::vector<glm::vec3> tris = mesh->triangleVertices();
            if (tris.size() < 3) return nullptr;
            meshes.push_back(std::make_unique<btTriangleMesh>());
            // Every three vertices make one triangle, and one or two left over at the end are
            // ignored. The last argument tells Bullet not to search for duplicate vertices, which
            // would slow the building of large meshes.
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
                meshes.back()->addTriangle(bt(tris[i] * s), bt(tris[i + 1] * s), bt(tris[i + 2] * s), false);
            shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(meshes.back().get(), true));
        } else {
            return nullptr;
        }
        return shapes.back().get();
    }

    // World pose of the collider's centre, which may lie off the object's origin. The scale keeps
    // its sign here, unlike in shapeOf, so a mirrored object has its centre on the mirrored side.
    // With centre (0, 1, 0), scale 2, no rotation and position (5, 0, 0) the result is (5, 2, 0).
    static btTransform poseOf(const physics::Collider& c) {
        const Transform& t = c.transform();
        return btTransform(bt(t.rotation()), bt(t.position() + t.rotation() * (c.center * t.lossyScale())));
    }

    // Works in two passes: first triggers and colliders without a body, as static objects, then
    // one rigid body per Rigidbody, which gathers its own solid colliders in addBody.
    explicit BareWorld(Runtime& runtime) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // When off, Bullet refreshes the bounding boxes of active objects only in each step.
        world.setForceUpdateAllAabbs(false);   // as the engine's world
        for (physics::Collider* c : runtime.findObjectsOfType<physics::Collider>()) {
            // A trigger is added here even when it sits under a body, and then stays where it was
            // at the time of the copy.
            if (bodyOf(&c->gameObject()) && !c->isTrigger) continue;   // part of a body's compound below
            btCollisionShape* shape = shapeOf(*c);
            if (!shape) continue;
            objects.push_back(std::make_unique<btCollisionObject>());
            btCollisionObject& o = *objects.back();
            o.setCollisionShape(shape);
            o.setWorldTransform(poseOf(*c));
            // Without contact response a trigger still takes part in overlap detection, but pushes
            // nothing.
            o.setCollisionFlags(c->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT
                                             : btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(&o);
        }
        for (physics::Rigidbody* rb : runtime.findObjectsOfType<physics::Rigidbody>()) addBody(*rb);
    }

    // Builds one body from the object and its descendants: solid colliders become children of a
    // compound shape, and wheel colliders become wheels of a raycast vehicle instead of shapes.
    void addBody(physics::Rigidbody& rb) {
        const Transform& root = rb.transform();
        const btTransform rootPose(bt(root.rotation()), bt(root.position()));
        shapes.push_back(std::make_unique<btCompoundShape>());
        auto* compound = static_cast<btCompoundShape*>(shapes.back().get());
        std::vector<physics::WheelCollider*> wheels;
        // An explicit stack walks the object tree from the body's own object down.
        std::vector<GameObject*> pending{&rb.gameObject()};
        while (!pending.empty()) {
            GameObject* o = pending.back();
            pending.pop_back();
            // A descendant with its own Rigidbody is left out along with everything beneath it, as
            // it gets its own addBody call. This matches bodyOf, which assigns a collider to the
            // nearest body above it.
            if (o != &rb.gameObject() && o->getComponent<physics::Rigidbody>()) continue;
            if (auto* w = o->getComponent<physics::WheelCollider>()) wheels.push_back(w);
            // Child shapes are placed relative to the body, hence the inverse of the root pose: a
            // body at x = 10 with a collider at x = 12, unrotated, gives a child at x = 2.
            for (physics::Collider* c : o->getComponents<physics::Collider>())
                if (!c->isTrigger && c->enabled())
                    if (btCollisionShape* s = shapeOf(*c)) compound->addChildShape(rootPose.inverse() * poseOf(*c), s);
            for (const auto& child : o->children()) pending.push_back(child.get());
        }
        // Mass 0 is how Bullet marks a body that forces do not move, which a kinematic one needs.
        // Its inertia then stays zero, since it is worked out for positive masses alone.
        const float mass = rb.isKinematic ? 0.0f : rb.mass;
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
        // There is no motion state to supply a pose, so the starting one must be set here;
        // otherwise the body would begin at the origin.
        info.m_startWorldTransform = rootPose;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies.back();
        if (rb.isKinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps the body from falling asleep, which would make later steps cheaper and the
        // baseline no longer comparable from one batch to the next.
        body.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&body);
        // Only a body that has wheels and can be moved by forces becomes a vehicle.
        if (wheels.empty() || mass <= 0.0f) return;

        raycasters.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
        btRaycastVehicle::btVehicleTuning tuning;
        // The first wheel's spring, damper and travel limit stand for all wheels; rest length,
        // radius and position are still taken from each wheel below.
        const physics::WheelCollider& first = *wheels.front();
        // Bullet multiplies the suspension force by the chassis mass, so the spring and damper
        // values are divided by it first: a spring of 30000 on 1000 kg becomes 30.
        tuning.m_suspensionStiffness = first.suspensionSpring.spring / mass;
        tuning.m_suspensionDamping = first.suspensionSpring.damper / mass;
        tuning.m_suspensionCompression = first.suspensionSpring.damper / mass;
        // Bullet takes this limit in centimetres: 0.2 m becomes 20.
        tuning.m_maxSuspensionTravelCm = first.suspensionDistance * 100.0f;
        // Lets each wheel carry up to four times the body's whole weight, 39240 N for 1000 kg.
        tuning.m_maxSuspensionForce = 4.0f * mass * 9.81f;
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, &body, raycasters.back().get()));
        btRaycastVehicle& vehicle = *vehicles.back();
        // Axis indices for right, up and forward: x, y and z.
        vehicle.setCoordinateSystem(0, 1, 2);
        // The world now updates the vehicle inside each of its steps, so step() needs no separate
        // call for it.
        world.addVehicle(&vehicle);
        for (physics::WheelCollider* w : wheels) {
            // The offset from the body is turned into the body's own axes, because Bullet expects
            // the mounting point in chassis space. A wheel ahead of the body's origin, with
            // positive z, counts as a front wheel.
            const glm::vec3 at = glm::inverse(root.rotation()) * (w->transform().position() - root.position());
            const bool front = at.z > 0.0f;
            vehicle.addWheel(bt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0), w->suspensionDistance, w->radius, tuning, front);
        }
        // Circling as the engine's car does: a little throttle, full lock.
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            // Force and steering stay on a wheel until set again, so this one call at set-up
            // drives all later steps. Every wheel is driven, but only the front ones are turned.
            vehicle.applyEngineForce(150.0f, i);
            if (vehicle.getWheelInfo(i).m_bIsFrontWheel) vehicle.setSteeringValue(btRadians(-30.0f), i);
        }
    }

    // The time passed equals the fixed step and one substep is allowed, so a call advances the
    // world by a single step of 0.02 s.
    void step() { world.stepSimulation(kStep, 1, kStep); }
};

// Times batches of game frames, each followed by as many bare steps as physics steps those frames
// made. The level is constructed first, because the bare world is copied from its running state.
void frameVsBareSteps(benchmark::State& state, const MeasuredScene& scene) {
    DrivenLevel level(scene);
    Runtime& runtime = level.host->runtime();
    BareWorld bare(runtime);
    // 100 steps, or 2 s of simulated time, let the copied bodies settle and the vehicle get going
    // before timing.
    for (int i = 0; i < 100; ++i) bare.step();
    constexpr int kFrames = 120;
    double engineS = 0.0, bareS = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const double fixedBefore = runtime.time().fixedTime;
        const auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) level.frame();
        const auto t1 = Clock::now();
        // The step count comes from the advance of the fixed clock, as a frame need not hold
        // exactly one step. Adding 0.5 rounds to the nearest: an advance of 2.4 s is 120 steps,
        // even if the division yields 119.9999.
        const int steps = static_cast<int>((runtime.time().fixedTime - fixedBefore) / kStep + 0.5);
        for (int i = 0; i < steps; ++i) bare.step();
        const auto t2 = Clock::now();
        engineS += std::chrono::duration<double>(t1 - t0).count();
        bareS += std::chrono::duration<double>(t2 - t1).count();
        frames += kFrames;
    }
    state.counters["engine_us"] = engineS / static_cast<double>(frames) * 1e6;
    // Divided by frames, not by steps, so that it is the physics share of one frame and comparable
    // with the value above.
    state.counters["baseline_us"] = bareS / static_cast<double>(frames) * 1e6;
    state.counters["ratio"] = bareS > 0.0 ? engineS / bareS : 0.0;
    state.counters["bodies"] = static_cast<double>(bare.world.getNumCollisionObjects());
    // What every frame walks: the level scene holds every layout, the unused ones switched off.
    double components = 0.0, live = 0.0;
    runtime.forEachComponent([&](Component& c) {
        components += 1.0;
        live += c.isActiveAndEnabled() ? 1.0 : 0.0;
    });
    state.counters["components"] = components;
    state.counters["active"] = live;
}
void BM_LevelFrameVsBareSteps(benchmark::State& state) { frameVsBareSteps(state, kLevelScene); }
void BM_ChallengeFrameVsBareSteps(benchmark::State& state) { frameVsBareSteps(state, kChallengeScene); }
BENCHMARK(BM_LevelFrameVsBareSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_TownFrameVsBareSteps(benchmark::State& state) { frameVsBareSteps(state, kTownScene); }
BENCHMARK(BM_ChallengeFrameVsBareSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TownFrameVsBareSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_VanLevelFrameVsBareSteps(benchmark::State& state) { frameVsBareSteps(state, kVanLevelScene); }
BENCHMARK(BM_VanLevelFrameVsBareSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---------------------------------------------------------------- loading

struct FreshRuntime {
    // The runtime is handed a pointer to this store, so the store has to outlive it; the
    // destructor drops the runtime first.
    app::SeededStore store{{}};
    std::unique_ptr<Runtime> runtime;
    FreshRuntime(const fs::path& dataFolder) {
        RuntimeSettings settings;
        settings.assetRoot = BAYLINE_ASSET_DIR;
        runtime = std::make_unique<Runtime>(settings);
        runtime->setPrefs(&store);
        device::installDevice(*runtime, dataFolder);
        for (const auto& install : gameModules()) install(*runtime);
        (void)runtime->loadBuildList();
    }
    ~FreshRuntime() { runtime.reset(); }
};

// Appends the files of a folder whose asset is in the runtime's cache, taking the file name
// without extension as the asset's name. A folder that cannot be opened yields no entries rather
// than an exception.
template <typename T>
void addLoaded(Runtime& runtime, const fs::path& folder, const char* extension, std::vector<fs::path>& out) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == extension && runtime.assets().isLoaded<T>(entry.path().stem().string()))
            out.push_back(entry.path());
}

// Every file the load read, found by what the asset cache holds.
std::vector<fs::path> filesRead(Runtime& runtime, const fs::path& scene) {
    const fs::path assets = BAYLINE_ASSET_DIR;
    // The scene file is put in by hand, as the searches below cover only the cached asset types.
    std::vector<fs::path> files{scene};
    addLoaded<TemplateAsset>(runtime, assets / "templates", ".json", files);
    addLoaded<render::Material>(runtime, assets / "materials", ".json", files);
    addLoaded<AnimationClip>(runtime, assets / "animations", ".json", files);
    addLoaded<render::Texture2D>(runtime, assets / "textures", ".png", files);
    addLoaded<audio::AudioClip>(runtime, audio::generatedSoundFolder(), ".wav", files);
    return files;
}

// Reads and decodes one file by its extension; anything that is neither .json nor .png is taken as
// a WAV sound. DoNotOptimize keeps the unused results from being optimised away.
void parseFile(const fs::path& file) {
    if (file.extension() == ".json") benchmark::DoNotOptimize(loadJsonFile(file));
    else if (file.extension() == ".png") benchmark::DoNotOptimize(render::Texture2D::loadFile("bench", file));
    else benchmark::DoNotOptimize(audio::AudioClip::loadWav("bench", file));
}

// Times one scene load per iteration and then the plain decoding of the same files, using its own
// clock readings for the counters. The library's timer decides only how many iterations run.
void loadVsParse(benchmark::State& state, const MeasuredScene& measured) {
    TempFolder data;
    const fs::path scene = fs::path(BAYLINE_ASSET_DIR) / "scenes" / measured.file;
    std::vector<fs::path> files;
    double engineS = 0.0, parseS = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new runtime each time, built while the library's timer is paused, so the load cannot
        // draw on assets cached by the iteration before.
        auto fresh = std::make_unique<FreshRuntime>(data.path());
        state.ResumeTiming();
        const auto t0 = Clock::now();
        fresh->store.setInt(measured.levelKey, measured.levelIndex);
        if (auto r = fresh->runtime->loadSceneFileNow(scene, measured.name, measured.buildIndex); !r)
            state.SkipWithError(r.error().c_str());
        const auto t1 = Clock::now();
        // The list is taken in the first iteration, while that runtime still holds its assets, and
        // is used again in the later ones.
        if (files.empty()) files = filesRead(*fresh->runtime, scene);
        for (const fs::path& f : files) parseFile(f);
        const auto t2 = Clock::now();
        state.PauseTiming();
        // Tearing the runtime down belongs to neither side, so it happens after the last clock
        // reading and with the timer paused.
        fresh.reset();
        state.ResumeTiming();
        engineS += std::chrono::duration<double>(t1 - t0).count();
        parseS += std::chrono::duration<double>(t2 - t1).count();
    }
    // Each iteration is one load, so the averages here are per iteration, not per frame.
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineS / n * 1e6;
    state.counters["baseline_us"] = parseS / n * 1e6;
    state.counters["ratio"] = parseS > 0.0 ? engineS / parseS : 0.0;
    state.counters["files"] = static_cast<double>(files.size());
}
void BM_LevelLoadVsParse(benchmark::State& state) { loadVsParse(state, kLevelScene); }
void BM_ChallengeLoadVsParse(benchmark::State& state) { loadVsParse(state, kChallengeScene); }
BENCHMARK(BM_LevelLoadVsParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_TownLoadVsParse(benchmark::State& state) { loadVsParse(state, kTownScene); }
BENCHMARK(BM_ChallengeLoadVsParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TownLoadVsParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    log::setStderrEnabled(false);
    // Rows find their results by full benchmark name, and the min_time:2.000 part comes from
    // MinTime(2.0) at the registrations, so both must be changed together.
    return bayline::bench::runWithRatios(
        argc, argv, {},
        {{"level frame / the bare Bullet steps it holds", "BM_LevelFrameVsBareSteps/min_time:2.000", "engine_us", "baseline_us", 1.5},
         {"level frame with the van (the heaviest car) / the bare Bullet steps it holds",
          "BM_VanLevelFrameVsBareSteps/min_time:2.000", "engine_us", "baseline_us", 1.5},
         {"level scene load / parsing its files", "BM_LevelLoadVsParse/min_time:2.000", "engine_us", "baseline_us", 2.0},
         {"challenge frame / the bare Bullet steps it holds", "BM_ChallengeFrameVsBareSteps/min_time:2.000", "engine_us",
          "baseline_us", 1.5},
         {"challenge scene load / parsing its files", "BM_ChallengeLoadVsParse/min_time:2.000", "engine_us", "baseline_us",
          2.0},
         {"town frame / the bare Bullet steps it holds", "BM_TownFrameVsBareSteps/min_time:2.000", "engine_us", "baseline_us", 1.5},
         {"town scene load / parsing its files", "BM_TownLoadVsParse/min_time:2.000", "engine_us", "baseline_us", 2.0}});
}
