// The physics world under the real frame loop: fixed steps, falling and landing, layers,
// ray casts, kinematic and frozen bodies, joints and pose interpolation.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/render/camera.hpp"
#include "support/log_guard.hpp"

namespace bayline::physics::test {
namespace {

constexpr float kDt = 0.02f;

// Semi-implicit Euler, one step per 0.02 s: after n steps a body dropped from rest has
// fallen g * dt^2 * n (n + 1) / 2.
float fallAfterSteps(int n) { return kG * kDt * kDt * static_cast<float>(n) * static_cast<float>(n + 1) / 2.0f; }

TEST(FixedStep, ASecondOfFramesRunsFiftyStepsAndLosesNoSimulatedTime) {
    PhysicsScene scene("falling.json");
    const float y0 = scene.object("FreeFall").transform().position().y;
    scene.frames(60);   // one second at 60 frames per second
    EXPECT_EQ(scene.world().stepCount(), 50);
    const float fallen = y0 - scene.get<Rigidbody>("FreeFall").position().y;
    EXPECT_NEAR(fallen, fallAfterSteps(50), 1e-3f * fallAfterSteps(50));
    // stepSimulation(dt) with Bullet's default 1/60 s internal step would simulate only
    // 50 * 1/60 s of the second: 17 % less time, about 30 % less fall.
    EXPECT_GT(fallen, 0.9f * fallAfterSteps(50));
    EXPECT_NEAR(scene.get<Rigidbody>("FreeFall").velocity.y, -kG * 50 * kDt, 1e-3f);
}

TEST(FixedStep, UnevenFramesStepTheTimeTheyAddUpTo) {
    PhysicsScene scene("falling.json");
    for (float dt : {0.05f, 0.013f, 0.031f, 0.006f, 0.1f}) scene.runtime.frame(dt);   // 0.2 s
    EXPECT_EQ(scene.world().stepCount(), 10);
}

TEST(Falling, ABallDroppedOnTheFloorComesToRestOnIt) {
    PhysicsScene scene("falling.json");
    scene.seconds(3.0f);
    const auto& ball = scene.get<Rigidbody>("Ball");
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);   // its radius above the floor's top
    EXPECT_LT(glm::length(ball.velocity), 0.05f);
    EXPECT_NEAR(scene.object("Ball").transform().position().y, 0.5f, 0.02f);
}

TEST(Falling, ACrateLandsFlatOnTheFloor) {
    PhysicsScene scene("falling.json");
    scene.seconds(3.0f);
    const auto& crate = scene.get<Rigidbody>("Crate");
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.position().x, 4.0f, 0.01f);
}

TEST(Falling, ABodyWhoseMotionTurnsNonFiniteIsPutBackAtRest) {
    PhysicsScene scene("falling.json");
    scene.seconds(1.0f);
    auto& ball = scene.get<Rigidbody>("Ball");
    const glm::vec3 before = ball.position();
    {
        bayline::test::LogRecorder log;
        bayline::test::ExpectLogError expected;
        ball.velocity = glm::vec3(std::nanf(""), 0.0f, 0.0f);
        scene.frames(3);
        EXPECT_TRUE(log.contains("non-finite"));
    }
    EXPECT_TRUE(std::isfinite(scene.object("Ball").transform().position().x));
    EXPECT_LT(glm::distance(ball.position(), before), 0.1f);
    scene.seconds(1.0f);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f) << "it goes on as a normal body";
}

TEST(Layers, AnIgnoredLayerPairPassesThroughAndTheOtherLands) {
    PhysicsScene scene("layers.json");
    scene.world().ignoreLayerCollision(8, 10);
    EXPECT_TRUE(scene.world().getIgnoreLayerCollision(10, 8));
    scene.seconds(1.0f);
    EXPECT_LT(scene.get<Rigidbody>("Eight").position().y, -1.0f);
    EXPECT_NEAR(scene.get<Rigidbody>("Nine").position().y, 0.5f, 0.02f);
    // Changing the matrix while touching takes effect at once.
    scene.world().ignoreLayerCollision(9, 10);
    scene.seconds(0.5f);
    EXPECT_LT(scene.get<Rigidbody>("Nine").position().y, -0.2f);
}

TEST(Layers, MovingAnObjectToAnotherLayerRefiltersItsPairs) {
    PhysicsScene scene("layers.json");
    scene.world().ignoreLayerCollision(8, 10);
    scene.object("Eight").layer = 9;
    scene.seconds(1.0f);
    EXPECT_NEAR(scene.get<Rigidbody>("Eight").position().y, 0.5f, 0.02f);
}

TEST(RayCast, HitsTheFirstColliderWithPointNormalAndDistance) {
    PhysicsScene scene("rays.json");
    auto hit = scene.world().raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), kUnlimited, kDefaultRaycastLayers,
                                     QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &scene.object("Wall"));
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(hit->rigidbody);
    // Triggers count unless the query leaves them out.
    auto gate = scene.world().raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->gameObject(), &scene.object("Gate"));
    EXPECT_NEAR(gate->distance, 1.9f, 1e-3f);
}

TEST(RayCast, MissesBeyondTheLengthOnMaskedLayersAndWhereNothingIs) {
    PhysicsScene scene("rays.json");
    PhysicsWorld& w = scene.world();
    EXPECT_FALSE(w.raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, -1)));
    EXPECT_FALSE(w.raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), 4.0f, kDefaultRaycastLayers, QueryTriggers::Ignore));
    EXPECT_TRUE(w.raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), 5.0f, kDefaultRaycastLayers, QueryTriggers::Ignore));
    EXPECT_FALSE(w.raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), kUnlimited, ~(1 << 8), QueryTriggers::Ignore));
    EXPECT_TRUE(w.raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), kUnlimited, 1 << 8, QueryTriggers::Ignore));
    // An object on the ignore-raycast layer is skipped by the default mask.
    scene.object("Wall").layer = kIgnoreRaycastLayer;
    EXPECT_FALSE(w.raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), kUnlimited, kDefaultRaycastLayers, QueryTriggers::Ignore));
}

TEST(RayCast, BoxHitsAreExactOnTurnedAndLargeBoxes) {
    PhysicsScene scene("rays.json");
    const float diagonal = std::sqrt(0.5f);
    const glm::vec3 slant = glm::normalize(glm::vec3(0.3f, -1.0f, 0.2f));
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        const char* object;
        float distance;
        glm::vec3 normal;
    } cases[] = {
        // The crate is turned 45 degrees: a ray 0.2 m off its centre line meets a face.
        {"turned crate", {10.2f, 0.5f, -3.0f}, {0, 0, 1}, "Crate", 3.0f - diagonal + 0.2f, {diagonal, 0, -diagonal}},
        // The 40 m floor, hit at a slant far from its centre.
        {"large floor", {3.0f, 2.0f, -15.0f}, slant, "Floor", 2.0f / -slant.y, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        auto hit = scene.world().raycast(c.origin, c.direction);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->gameObject(), &scene.object(c.object)) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-4f) << c.what;
    }
    // From inside the crate or from its very surface there is no face to report, but a hit
    // still has a unit normal facing the ray (a wheel builds its frame on it).
    for (const glm::vec3 origin : {glm::vec3(10.0f, 0.5f, 0.0f), glm::vec3(10.0f, 1.0f, 0.0f)}) {
        auto hit = scene.world().raycast(origin, glm::vec3(0, -1, 0));
        ASSERT_TRUE(hit);
        EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
        EXPECT_GE(hit->normal.y, 0.0f) << "faces the ray";
    }
}

TEST(RayCast, AChildColliderReportsTheBodyItBelongsTo) {
    PhysicsScene scene("rays.json");
    auto hit = scene.world().raycast(glm::vec3(-5, 5, 0.5f), glm::vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &scene.object("Cart/Shell"));
    EXPECT_EQ(hit->transformObject(), &scene.object("Cart"));
    EXPECT_EQ(hit->rigidbody.get(), &scene.get<Rigidbody>("Cart"));
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);   // the capsule's top, radius 0.5 above its axis
}

TEST(RayCast, HitsTheTrianglesOfAStaticMesh) {
    PhysicsScene scene("rays.json");
    // The ramp rises from y 0 at z -1 to y 1 at z 1: at z 0 its surface is at y 0.5.
    auto hit = scene.world().raycast(glm::vec3(5, 3, 0), glm::vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &scene.object("Ramp"));
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    EXPECT_GT(hit->normal.y, 0.8f);
    EXPECT_LT(hit->normal.z, -0.3f);
}

TEST(RayCast, ThroughTheCameraPicksWhatIsUnderThePixel) {
    PhysicsScene scene("rays.json");
    const auto& camera = scene.get<render::Camera>("Main Camera");
    // The centre of the screen looks straight ahead, through the gate to the wall.
    auto hit = scene.world().raycast(camera.screenPointToRay({640, 360}), 100.0f, kDefaultRaycastLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &scene.object("Wall"));
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    // The top edge of the screen looks 30 degrees up and passes over the wall.
    EXPECT_FALSE(scene.world().raycast(camera.screenPointToRay({640, 719}), 100.0f, kDefaultRaycastLayers,
                                       QueryTriggers::Ignore));
    // The bottom edge looks 30 degrees down and meets the floor 1 / tan 30 = 1.73 m ahead.
    auto floor = scene.world().raycast(camera.viewportPointToRay({0.5f, 0.0f}), 100.0f);
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->gameObject(), &scene.object("Floor"));
    EXPECT_NEAR(floor->point.z, -5.0f + 1.0f / std::tan(glm::radians(30.0f)), 1e-2f);
}

TEST(Kinematic, ABodyMovedByCodePushesADynamicOneAndKeepsItsPath) {
    PhysicsScene scene("kinematic.json");
    scene.seconds(3.0f);
    const auto& pusher = scene.get<Rigidbody>("Pusher");
    const auto& crate = scene.get<Rigidbody>("Crate");
    EXPECT_NEAR(pusher.position().x, -2.0f + 3.0f, 0.03f);   // 150 steps of 0.02 m
    EXPECT_NEAR(pusher.position().y, 0.6f, 1e-4f);           // no gravity, no push-back
    // The pusher's face reached x 1.5; the crate (1 m wide) was shoved ahead of it.
    EXPECT_GT(crate.position().x, 1.5f + 0.5f - 0.1f);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
}

TEST(Kinematic, MakingACarKinematicFreezesItWhereItStands) {
    PhysicsScene scene("kinematic.json");
    scene.frames(30);
    auto& crate = scene.get<Rigidbody>("Crate");
    crate.velocity = glm::vec3(3, 0, 3);
    scene.frames(1);
    crate.isKinematic = true;
    scene.frames(1);
    const glm::vec3 at = crate.position();
    scene.seconds(1.0f);
    EXPECT_LT(glm::length(crate.position() - at), 1e-5f);
    crate.isKinematic = false;
    scene.seconds(1.0f);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);   // dynamic again: rests on the floor
}

TEST(FrozenRotation, AnOffCentreForceMovesButDoesNotTurnAFrozenBody) {
    PhysicsScene scene("kinematic.json");
    scene.frames(1);
    auto& frozen = scene.get<Rigidbody>("Frozen");
    auto& free = scene.get<Rigidbody>("Free");
    frozen.addForceAtPosition(glm::vec3(0, 0, 10), frozen.position() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
    free.addForceAtPosition(glm::vec3(0, 0, 10), free.position() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
    scene.seconds(1.0f);
    EXPECT_NEAR(frozen.velocity.z, 10.0f, 1e-3f);   // 10 N·s on 1 kg
    EXPECT_EQ(frozen.angularVelocity, glm::vec3(0.0f));
    EXPECT_NEAR(std::abs(glm::dot(frozen.rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
    EXPECT_NEAR(free.velocity.z, 10.0f, 1e-3f);
    EXPECT_GT(glm::length(free.angularVelocity), 1.0f);
}

TEST(Joint, APendulumKeepsItsLengthWhileItSwings) {
    PhysicsScene scene("joints.json");
    auto& bob = scene.get<Rigidbody>("Bob");
    bob.velocity = glm::vec3(2, 0, 0);
    const glm::vec3 hook(0, 3, 0);
    float maxX = 0.0f;
    for (int i = 0; i < 180; ++i) {
        scene.frames(1);
        EXPECT_NEAR(glm::length(bob.position() - hook), 1.0f, 0.02f) << "frame " << i;
        maxX = std::max(maxX, bob.position().x);
    }
    EXPECT_TRUE(scene.get<ConfigurableJoint>("Bob").isConnected());
    // Energy: 2 m/s at the bottom lifts it by v^2 / 2g = 0.20 m, about 0.6 m sideways.
    EXPECT_GT(maxX, 0.5f);
    EXPECT_LT(maxX, 0.7f);
}

TEST(Joint, AConnectedBodyFollowsWithinItsLimitedAxis) {
    PhysicsScene scene("joints.json");
    scene.seconds(2.0f);   // the hook rises 1 m; the load hangs 1 m below it, 0.1 m of give
    const glm::vec3 hook = scene.get<Rigidbody>("Hook").position();
    const glm::vec3 load = scene.get<Rigidbody>("Load").position();
    EXPECT_NEAR(hook.y, 4.0f, 0.02f);
    EXPECT_GT(load.y, hook.y - 1.0f - 0.1f - 0.02f);
    EXPECT_LT(load.y, hook.y - 1.0f + 0.1f + 0.02f);
    EXPECT_NEAR(load.x, 10.0f, 0.02f);
}

TEST(Joint, ConnectedAtRunTimeItTowsTheTrailerMadeAChildOfTheCar) {
    // A trailer coupling: connect the joint to the car's body, then parent the trailer to it.
    PhysicsScene scene;
    GameObject& car = scene.runtime.createObject("Car");
    car.transform().localPosition = glm::vec3(0, 1, 0);
    auto& carBody = car.addComponent<Rigidbody>();
    carBody.isKinematic = true;
    car.addComponent<KinematicMover>().velocity = glm::vec3(0, 0, 2);
    car.addComponent<BoxCollider>();
    GameObject& trailer = scene.runtime.createObject("Trailer");
    trailer.transform().localPosition = glm::vec3(0, 1, -3);
    auto& trailerBody = trailer.addComponent<Rigidbody>();
    trailerBody.useGravity = false;
    trailer.addComponent<BoxCollider>();
    auto& joint = trailer.addComponent<ConfigurableJoint>();
    joint.anchor = glm::vec3(0, 0, 2);   // the drawbar's end, 1 m behind the car's centre
    scene.seconds(0.5f);
    EXPECT_TRUE(joint.isConnected());   // to the world, every axis free: it holds nothing yet
    EXPECT_NEAR(trailerBody.position().z, -3.0f, 1e-4f);
    const float gap = car.transform().position().z - trailerBody.position().z;
    joint.connectedBody.reset(&carBody);
    joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
    trailer.setParent(&car);
    scene.seconds(2.0f);
    EXPECT_TRUE(joint.isConnected());
    EXPECT_NEAR(carBody.position().z - trailerBody.position().z, gap, 0.02f);
    EXPECT_GT(trailerBody.position().z, 0.5f);   // towed 4 m along
    EXPECT_NEAR(glm::length(trailer.transform().position() - trailerBody.position()), 0.0f, 0.05f);
}

TEST(Joint, AJointBreaksUnderMoreThanItsBreakForceAndGoes) {
    PhysicsScene scene("joints.json");
    const glm::vec3 start = scene.object("Weak").transform().position();
    scene.seconds(1.0f);   // 20 kg hang on a joint that takes 50 N
    EXPECT_EQ(scene.object("Weak").getComponent<ConfigurableJoint>(), nullptr);
    EXPECT_LT(scene.get<Rigidbody>("Weak").position().y, start.y - 3.0f);
}

TEST(Interpolation, BetweenStepsAnInterpolatedBodyShowsThePoseBetweenTheLastTwo) {
    PhysicsScene scene;
    GameObject& a = scene.runtime.createObject("A");
    auto& ra = a.addComponent<Rigidbody>();
    ra.useGravity = false;
    ra.interpolation = RigidbodyInterpolation::Interpolate;
    ra.velocity = glm::vec3(1, 0, 0);
    GameObject& b = scene.runtime.createObject("B");
    b.transform().localPosition = glm::vec3(0, 5, 0);
    auto& rb = b.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.velocity = glm::vec3(1, 0, 0);

    scene.runtime.frame(0.03f);   // one step (x 0 -> 0.02) and half a step left over
    EXPECT_NEAR(scene.world().interpolationAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(ra.position().x, 0.02f, 1e-6f);
    EXPECT_NEAR(a.transform().position().x, 0.01f, 1e-6f);
    EXPECT_NEAR(b.transform().position().x, 0.02f, 1e-6f);   // not interpolated: the step's pose

    // A frame with no step moves the shown pose on by the leftover time.
    scene.runtime.frame(0.005f);
    EXPECT_NEAR(a.transform().position().x, 0.015f, 1e-6f);   // alpha 0.75 between 0 and 0.02
    EXPECT_NEAR(ra.position().x, 0.02f, 1e-6f);
}

TEST(Interpolation, ATeleportIsShownAtOnceWithoutBlending) {
    PhysicsScene scene;
    GameObject& a = scene.runtime.createObject("A");
    auto& ra = a.addComponent<Rigidbody>();
    ra.useGravity = false;
    ra.interpolation = RigidbodyInterpolation::Interpolate;
    ra.velocity = glm::vec3(1, 0, 0);
    scene.runtime.frame(0.03f);
    // Set by the game between steps: the next frame runs no step and must keep it.
    a.transform().localPosition = glm::vec3(5, 0, 0);
    scene.runtime.frame(0.005f);
    EXPECT_NEAR(a.transform().position().x, 5.0f, 1e-6f);
    EXPECT_NEAR(ra.position().x, 5.0f, 1e-6f);
    // Then steps blend from the new place only.
    scene.runtime.frame(0.025f);   // 0.015 + 0.025: two steps, nothing left over
    EXPECT_NEAR(ra.position().x, 5.04f, 1e-5f);
    EXPECT_GE(a.transform().position().x, 5.0f);
    EXPECT_LE(a.transform().position().x, 5.04f + 1e-5f);
    EXPECT_NEAR(glm::length(ra.velocity - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);   // a teleport keeps the velocity
}

TEST(Interpolation, ABodyUnderAnotherBodyShowsItsOwnPose) {
    // A trailer made a child of the car: its pose is written through the car's transform.
    PhysicsScene scene;
    GameObject& car = scene.runtime.createObject("Car");
    GameObject& trailer = scene.runtime.createObject("Trailer", &car);
    trailer.transform().localPosition = glm::vec3(0, 0, -4);
    auto& rt = trailer.addComponent<Rigidbody>();   // joins the world before its parent
    auto& rc = car.addComponent<Rigidbody>();
    for (Rigidbody* rb : {&rt, &rc}) {
        rb->useGravity = false;
        rb->interpolation = RigidbodyInterpolation::Interpolate;
    }
    rc.velocity = glm::vec3(1, 0, 0);
    rt.velocity = glm::vec3(0, 0, 2);
    for (int i = 0; i < 10; ++i) scene.runtime.frame(0.02f);
    // Ten steps, nothing left over: both show the pose of the step before the last.
    EXPECT_NEAR(rc.position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(rt.position().z, -4.0f + 0.4f, 1e-5f);
    EXPECT_NEAR(glm::length(car.transform().position() - glm::vec3(0.18f, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(trailer.transform().position() - glm::vec3(0, 0, -4.0f + 0.36f)), 0.0f, 1e-5f);
    // One frame later with half a step left over, still each its own motion.
    scene.runtime.frame(0.03f);
    EXPECT_NEAR(glm::length(trailer.transform().position() - glm::vec3(0, 0, -4.0f + 0.42f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(car.transform().position() - glm::vec3(0.21f, 0, 0)), 0.0f, 1e-5f);
}

TEST(Membership, BodiesAndCollidersJoinAndLeaveWithTheirObjects) {
    PhysicsScene scene("falling.json");
    scene.frames(1, 0.02f);
    const WorldStats before = scene.world().stats();
    EXPECT_EQ(before.bodies, 3);
    EXPECT_EQ(before.staticColliders, 1);
    scene.object("Ball").setActive(false);
    EXPECT_EQ(scene.world().stats().bodies, 2);
    scene.object("Ball").setActive(true);
    scene.frames(1, 0.02f);
    EXPECT_EQ(scene.world().stats().bodies, 3);
    scene.runtime.destroy(scene.object("Crate"));
    scene.frames(1, 0.02f);
    EXPECT_EQ(scene.world().stats().bodies, 2);
    // A collider whose body goes becomes static, and back again.
    auto& ball = scene.get<Rigidbody>("Ball");
    ball.setEnabled(false);
    scene.frames(1, 0.02f);
    EXPECT_EQ(scene.world().stats().staticColliders, 2);
    ball.setEnabled(true);
    scene.frames(1, 0.02f);
    EXPECT_EQ(scene.world().stats().staticColliders, 1);
    EXPECT_EQ(scene.world().stats().bodies, 2);
}

TEST(Membership, ComponentsEnabledBeforeInstallJoinTheWorld) {
    Runtime runtime(RuntimeSettings{});
    registerPhysicsComponents(runtime.registry());
    GameObject& o = runtime.createObject("Early");
    o.addComponent<Rigidbody>();
    o.addComponent<SphereCollider>();
    installPhysics(runtime);
    runtime.frame(0.02f);
    EXPECT_EQ(PhysicsWorld::of(runtime)->stats().bodies, 1);
    EXPECT_LT(o.transform().position().y, 0.0f);
}

TEST(SceneFiles, BadPhysicsDataIsRefusedWithTheFieldAndTheFault) {
    PhysicsScene scene;
    ::bayline::test::ExpectLogError expected;
    auto r = scene.runtime.loadSceneFileNow(std::string(BAYLINE_TEST_FIXTURES) + "/physics/bad_wheel.json", "bad", 0);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("WheelCollider"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("radius must be above 0"), std::string::npos) << r.error();
}

}  // namespace
}  // namespace bayline::physics::test
