// The physics phase of a small level (one car on four wheel colliders, a ground box and
// 36 static obstacle boxes) through the engine layer, against a bare Bullet world with the
// same bodies (the chassis on Bullet's own btRaycastVehicle) stepped directly, in the same
// run. BM_PhysicsPhaseVsBareBullet reports both per-step times and their ratio;
// BM_TrailerPhysicsPhaseVsBareBullet does the same with a trailer on four wheels hitched
// behind the car (the engine's configurable joint against Bullet's 6-dof constraint).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "ratio_report.hpp"

namespace {

using namespace bayline;

// Two structs build the same scene, one from engine components and one from Bullet objects, and
// each advances it by kDt in its own step(). The benchmarks build a level, run 100 untimed steps
// so the bodies settle on their suspension, then time further steps. The comparison keeps both
// levels alive, times them in alternating batches and leaves its results in named counters, which
// main looks up by those names. Both sides share the constants below, but box sizes and body
// origins are written out separately, so a change to the scene has to be made in both structs.
constexpr float kDt = 0.02f;
constexpr int kObstacles = 36;
constexpr float kWheelX = 0.8f;
constexpr float kWheelZ = 1.3f;
constexpr float kRadius = 0.35f;
constexpr float kTravel = 0.3f;
constexpr float kMass = 1000.0f;
constexpr float kMotor = 120.0f;   // N·m per wheel
// With the axles 2.6 m apart, 15 degrees gives a turning radius of about 2.6 / tan(15°) = 9.7 m,
// which keeps the car inside the obstacles.
constexpr float kSteerDeg = 15.0f;
// The trailer: its root 4.85 m behind the car's, the hitch 2.5 m ahead of its root.
constexpr float kTrailerMass = 350.0f;
// Together with kHitchZ this puts the hitch at -4.85 + 2.5 = -2.35 m, 0.35 m behind the rear face
// of the car's box.
constexpr float kTrailerZ = -4.85f;
constexpr float kHitchZ = 2.5f;
// Offsets from the trailer's root. Wheels 0 and 1 take the first entry and wheels 2 and 3 the
// second, through i / 2.
constexpr float kTrailerAxles[2] = {-0.35f, -1.15f};

// The car drives a circle of about 10 m radius about (10, 0, 0); the obstacles stand in a
// ring outside it and along two rows beyond, as parked cars around a yard.
template <typename F>
void forEachObstacle(F&& f) {
    for (int i = 0; i < kObstacles; ++i) {
        // Neighbouring boxes are 10 degrees apart. Odd indices lie 18 m from the centre and even
        // ones 24 m, so box 0 stands at x = 34, z = 0 and box 9 at about x = 10, z = 18.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kObstacles);
        const float r = i % 2 ? 18.0f : 24.0f;
        // The height is half of the 1.5 m box, so each obstacle rests on the ground plane at y =
        // 0.
        f(glm::vec3(10.0f + r * std::cos(a), 0.75f, r * std::sin(a)));
    }
}

// ---------------------------------------------------------------- through the engine layer

struct EngineLevel {
    Runtime runtime{RuntimeSettings{}};
    physics::PhysicsWorld* world = nullptr;

    explicit EngineLevel(bool withTrailer = false) {
        // The physics has to be installed before the world is looked up on the next line. The
        // pointer found there is used by each step.
        physics::installPhysics(runtime);
        world = physics::PhysicsWorld::of(runtime);
        GameObject& ground = runtime.createObject("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0.
        ground.transform().localPosition = glm::vec3(0, -0.5f, 0);
        ground.addComponent<physics::BoxCollider>().size = glm::vec3(400, 1, 400);
        forEachObstacle([&](const glm::vec3& at) {
            GameObject& o = runtime.createObject("Obstacle");
            o.transform().localPosition = at;
            o.addComponent<physics::BoxCollider>().size = glm::vec3(1.8f, 1.5f, 4.2f);
        });
        GameObject& car = runtime.createObject("Car");
        // The root sits at wheel height, and the shell 0.25 m above it puts the box centre at 0.75
        // m, where the bare chassis has its origin.
        car.transform().localPosition = glm::vec3(0, 0.5f, 0);
        auto& body = car.addComponent<physics::Rigidbody>();
        body.mass = kMass;
        body.interpolation = physics::RigidbodyInterpolation::Interpolate;
        GameObject& shell = runtime.createObject("Body", &car);
        shell.transform().localPosition = glm::vec3(0, 0.25f, 0);
        shell.addComponent<physics::BoxCollider>().size = glm::vec3(1.6f, 0.5f, 4.0f);
        for (int i = 0; i < 4; ++i) {
            GameObject& w = runtime.createObject("Wheel", &car);
            // Bit 0 of i picks the side and i < 2 the front axle: 0 and 1 are the front pair, 2
            // and 3 the rear. The bare vehicle numbers its wheels the same way.
            w.transform().localPosition = glm::vec3(i % 2 ? kWheelX : -kWheelX, 0, i < 2 ? kWheelZ : -kWheelZ);
            auto& wheel = w.addComponent<physics::WheelCollider>();
            wheel.radius = kRadius;
            wheel.suspensionDistance = kTravel;
            // All four wheels are driven, and only the front pair is steered.
            wheel.motorTorque = kMotor;
            if (i < 2) wheel.steerAngle = kSteerDeg;
        }
        // Comes last because the joint needs the car's finished body to connect to.
        if (withTrailer) addTrailer(body);
    }
    void addTrailer(physics::Rigidbody& carBody) {
        GameObject& trailer = runtime.createObject("Trailer");
        trailer.transform().localPosition = glm::vec3(0, 0.5f, kTrailerZ);
        trailer.addComponent<physics::Rigidbody>().mass = kTrailerMass;
        GameObject& box = runtime.createObject("Body", &trailer);
        box.transform().localPosition = glm::vec3(0, 0.25f, -0.6f);
        box.addComponent<physics::BoxCollider>().size = glm::vec3(1.7f, 0.5f, 2.6f);
        for (int i = 0; i < 4; ++i) {
            GameObject& w = runtime.createObject("Wheel", &trailer);
            // These wheels get no torque and no steering angle, so the trailer moves only because
            // it is towed.
            w.transform().localPosition = glm::vec3(i % 2 ? kWheelX : -kWheelX, 0, kTrailerAxles[i / 2]);
            auto& wheel = w.addComponent<physics::WheelCollider>();
            wheel.radius = kRadius;
            wheel.suspensionDistance = kTravel;
        }
        auto& joint = trailer.addComponent<physics::ConfigurableJoint>();
        joint.anchor = glm::vec3(0, 0, kHitchZ);
        using M = physics::ConfigurableJointMotion;
        // Locking the three linear axes holds the hitch point together, while the limited angular
        // axes let the trailer pitch, swing and roll within the ranges below.
        joint.xMotion = joint.yMotion = joint.zMotion = M::Locked;
        joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = M::Limited;
        joint.lowAngularXLimit.limit = -15.0f;
        joint.highAngularXLimit.limit = 15.0f;
        // One number stands for both directions here. The bare constraint spells it out as -75 to
        // 75 degrees, and likewise -10 to 10 for Z.
        joint.angularYLimit.limit = 75.0f;
        joint.angularZLimit.limit = 10.0f;
        joint.connectedBody.reset(&carBody);
    }
    // The physics part of a frame: the fixed step (sync, wheels, Bullet, contacts) and the
    // interpolated poses shown before the frame's update.
    void step() {
        world->physicsStep(runtime, kDt);
        world->uiEvents(runtime);
    }
};

// ---------------------------------------------------------------- bare Bullet

struct BareLevel {
    // Members are initialised in declaration order, and the dispatcher and the world take the
    // addresses of those above them, so this order has to stay.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet keeps plain pointers to shapes and bodies and does not own them. Holding each through
    // a unique_ptr keeps its address fixed when the vector grows.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCompoundShape> chassisShape;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::unique_ptr<btCompoundShape> trailerShape;
    std::unique_ptr<btRaycastVehicle> trailerWheels;
    std::unique_ptr<btGeneric6DofSpring2Constraint> hitch;

    // Takes half extents, as btBoxShape does, where the engine's colliders take full sizes: the
    // obstacle's 1.8 x 1.5 x 4.2 becomes 0.9, 0.75, 2.1.
    btRigidBody* addStatic(const btVector3& halfExtents, const btVector3& at) {
        shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        // A mass of zero is what makes a Bullet body static. With no motion state, the start
        // transform below sets its position.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes.back().get());
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    explicit BareLevel(bool withTrailer = false) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // As the engine's world: bounds are refreshed for moving objects only (with Bullet's
        // default every static box gets new bounds every step, and the bare side is slower).
        world.setForceUpdateAllAabbs(false);
        addStatic(btVector3(200, 0.5f, 200), btVector3(0, -0.5f, 0));
        forEachObstacle([&](const glm::vec3& at) { addStatic(btVector3(0.9f, 0.75f, 2.1f), btVector3(at.x, at.y, at.z)); });
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.8f, 0.25f, 2.0f)));
        chassisShape = std::make_unique<btCompoundShape>();
        chassisShape->addChildShape(btTransform::getIdentity(), shapes.back().get());
        btVector3 inertia;
        chassisShape->calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, chassisShape.get(), inertia);
        // The child box sits at the body's origin, so the origin is the box centre at 0.75 m and
        // not the engine car's root at 0.5 m. Points given relative to the chassis are therefore
        // 0.25 m lower than in the engine level.
        info.m_startWorldTransform.setOrigin(btVector3(0, 0.75f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* chassis = bodies.back().get();
        // A sleeping body would be skipped by the solver and make the step look cheaper, so the
        // chassis is kept awake.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis);
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet multiplies the spring force by the chassis mass, so 35 here acts as 35000 N/m.
        // Each wheel carries about 2450 N at rest, which compresses its spring by about 7 cm.
        tuning.m_suspensionStiffness = 35000.0f / kMass;   // per unit of chassis mass
        tuning.m_suspensionDamping = 4500.0f / kMass;
        tuning.m_suspensionCompression = 4500.0f / kMass;
        // Bullet takes this one length in centimetres: 0.3 m becomes 30.
        tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
        // The cap is per wheel and equals four times the car's weight, 39240 N, well above the
        // resting load.
        tuning.m_maxSuspensionForce = 4.0f * kMass * 9.81f;
        tuning.m_frictionSlip = 1.0f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
        // Right, up and forward are the x, y and z axes, which matches the engine level's cars
        // facing +z.
        vehicle->setCoordinateSystem(0, 1, 2);
        world.addVehicle(vehicle.get());
        for (int i = 0; i < 4; ++i) {
            // -0.25 from the chassis origin at 0.75 m puts the suspension's top at 0.5 m, the same
            // height as the engine's wheel objects.
            const btVector3 at(i % 2 ? kWheelX : -kWheelX, -0.25f, i < 2 ? kWheelZ : -kWheelZ);
            // The ray reaches rest length plus radius, 0.65 m. From 0.5 m up it meets the ground
            // with 0.15 m of suspension left out of 0.3, so the car starts compressed and rises
            // during the warm-up steps.
            vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius, tuning, i < 2);
        }
        for (int i = 0; i < 4; ++i) {
            // Bullet wants a force at the contact, so the torque is divided by the radius: 120 /
            // 0.35 is about 343 N. The wheel keeps its force and steering between steps, so
            // setting them once is enough.
            vehicle->applyEngineForce(kMotor / kRadius, i);
            if (i < 2) vehicle->setSteeringValue(btRadians(kSteerDeg), i);
        }
        if (withTrailer) addTrailer(*chassis, tuning);
    }
    // The tuning is a copy, so the travel and friction slip carry over while the mass-dependent
    // values are replaced. The raycaster is shared with the car and must already exist.
    void addTrailer(btRigidBody& chassis, btRaycastVehicle::btVehicleTuning tuning) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.85f, 0.25f, 1.3f)));
        trailerShape = std::make_unique<btCompoundShape>();
        trailerShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, -0.6f)), shapes.back().get());
        btVector3 inertia;
        trailerShape->calculateLocalInertia(kTrailerMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kTrailerMass, nullptr, trailerShape.get(), inertia);
        // The origin stays at the trailer's root and the box is offset inside the compound, so
        // wheel and hitch positions use the same local numbers as the engine's trailer.
        info.m_startWorldTransform.setOrigin(btVector3(0, 0.5f, kTrailerZ));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body);
        // Divided by the trailer's own mass: 35000 / 350 = 100, which again acts as 35000 N/m per
        // wheel.
        tuning.m_suspensionStiffness = 35000.0f / kTrailerMass;
        tuning.m_suspensionDamping = tuning.m_suspensionCompression = 4500.0f / kTrailerMass;
        tuning.m_maxSuspensionForce = 4.0f * kTrailerMass * 9.81f;
        trailerWheels = std::make_unique<btRaycastVehicle>(tuning, body, raycaster.get());
        trailerWheels->setCoordinateSystem(0, 1, 2);
        world.addVehicle(trailerWheels.get());
        for (int i = 0; i < 4; ++i) {
            const btVector3 at(i % 2 ? kWheelX : -kWheelX, 0, kTrailerAxles[i / 2]);
            trailerWheels->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius, tuning, false);
        }
        const btTransform onTrailer(btQuaternion::getIdentity(), btVector3(0, 0, kHitchZ));
        // Both frames must name the same point in the world, or the first step would jerk the
        // bodies together. The trailer side gives 0.5 m up and z = -4.85 + 2.5, and the car side
        // 0.75 - 0.25 and -2.35.
        const btTransform onCar(btQuaternion::getIdentity(), btVector3(0, -0.25f, kTrailerZ + kHitchZ));
        // With this rotation order the middle axis, Y, must stay within 90 degrees either way, and
        // the 75 degree limit does.
        hitch = std::make_unique<btGeneric6DofSpring2Constraint>(*body, chassis, onTrailer, onCar, RO_XYZ);
        // Equal lower and upper limits lock an axis, as Locked does on the engine's joint.
        hitch->setLinearLowerLimit(btVector3(0, 0, 0));
        hitch->setLinearUpperLimit(btVector3(0, 0, 0));
        hitch->setAngularLowerLimit(btVector3(btRadians(-15.0f), btRadians(-75.0f), btRadians(-10.0f)));
        hitch->setAngularUpperLimit(btVector3(btRadians(15.0f), btRadians(75.0f), btRadians(10.0f)));
        // The second argument turns off collisions between the two linked bodies.
        world.addConstraint(hitch.get(), true);
    }
    // The fixed step equals the time passed in, so each call runs one substep and leaves no
    // remainder to interpolate.
    void step() { world.stepSimulation(kDt, 1, kDt); }
};

void BM_PhysicsPhase(benchmark::State& state) {
    EngineLevel level;
    // 100 steps are two simulated seconds. They run before the timed loop, so the initial settling
    // is not measured.
    for (int i = 0; i < 100; ++i) level.step();
    for (auto _ : state) level.step();
    state.SetItemsProcessed(state.iterations());
}

void BM_BareBulletStep(benchmark::State& state) {
    BareLevel level;
    for (int i = 0; i < 100; ++i) level.step();
    for (auto _ : state) level.step();
    state.SetItemsProcessed(state.iterations());
}

// Both in turn, in the same run, so the ratio is not skewed by the machine's mood.
void compareWithBareBullet(benchmark::State& state, bool withTrailer) {
    using Clock = std::chrono::steady_clock;
    EngineLevel engine(withTrailer);
    BareLevel bare(withTrailer);
    for (int i = 0; i < 100; ++i) {
        engine.step();
        bare.step();
    }
    // The clock is read once around 200 steps, so its own cost is negligible per step. Both levels
    // advance by the same number of steps and stay at the same simulated time.
    constexpr int kBatch = 200;
    double engineS = 0.0, bareS = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) engine.step();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) bare.step();
        const auto t2 = Clock::now();
        engineS += std::chrono::duration<double>(t1 - t0).count();
        bareS += std::chrono::duration<double>(t2 - t1).count();
    }
    // Counts the steps of one side, since each iteration runs a full batch on both. Dividing the
    // seconds by it and multiplying by 1e6 gives microseconds per step.
    const double steps = static_cast<double>(state.iterations()) * kBatch;
    state.counters["engine_us"] = engineS / steps * 1e6;
    state.counters["bare_us"] = bareS / steps * 1e6;
    state.counters["ratio"] = bareS > 0.0 ? engineS / bareS : 0.0;
}

void BM_PhysicsPhaseVsBareBullet(benchmark::State& state) { compareWithBareBullet(state, false); }
void BM_TrailerPhysicsPhaseVsBareBullet(benchmark::State& state) { compareWithBareBullet(state, true); }

}  // namespace

BENCHMARK(BM_PhysicsPhase);
BENCHMARK(BM_BareBulletStep);
// The reported time of an iteration covers 400 steps, 200 on each side. The unit affects only that
// column, as the counters are already in microseconds.
BENCHMARK(BM_PhysicsPhaseVsBareBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrailerPhysicsPhaseVsBareBullet)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The run and counter names must match the registered benchmarks and the counters set above,
    // since a pair that is not found prints no ratio line. 1.25 is the target: 50 us against 40 us
    // just meets it. Missing it does not change the exit code.
    return bayline::bench::runWithRatios(
        argc, argv, {},
        {{"physics phase / bare Bullet step", "BM_PhysicsPhaseVsBareBullet", "engine_us", "bare_us", 1.25},
         {"physics phase with a trailer / bare Bullet step with the same hitch", "BM_TrailerPhysicsPhaseVsBareBullet",
          "engine_us", "bare_us", 1.25}});
}
