#pragma once
// Private to platform/physics: the Bullet side of the world and the records that tie each
// component to its Bullet objects. Only the .cpp files of this folder include it. The world's
// work is split by concern: physics_world.cpp (set-up, the step, the service),
// world_membership.cpp, world_colliders.cpp, world_bodies.cpp, world_joints.cpp,
// world_contacts.cpp, world_queries.cpp; shapes in colliders.cpp, wheels in wheel_collider.cpp.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/contact.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace bayline::physics::detail {

// btCollisionObject::getUserIndex() tells what its user pointer is.
enum OwnerKind : int { kOwnerBody = 1, kOwnerCollider = 2 };

struct BodyRec;
struct WheelRec;

// One level of the hierarchy a static collider's pose was taken from: when none of these
// changed, neither did the pose (cheaper than a world matrix per collider per step).
struct ChainEntry {
    const GameObject* object = nullptr;
    const GameObject* parent = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct ColliderRec {
    PhysicsWorld::Impl* impl = nullptr;
    Collider* comp = nullptr;
    Ref<Component> alive;
    GameObject* gameObject = nullptr;
    std::uint32_t id = 0;
    BodyRec* body = nullptr;    // null: a static collider (or static trigger)
    bool attached = false;      // in the world (static, proxy or compound child)
    bool trigger = false;
    int layer = 0;
    std::unique_ptr<btTriangleMesh> mesh;                   // triangles of a static mesh shape
    std::unique_ptr<btCollisionShape> shape;
    // Its own collision object: a static collider, a static trigger or a trigger riding on a
    // body (a proxy moved with the body before each step). Solid body colliders have none:
    // they are children of the body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    btTransform inBody = btTransform::getIdentity();   // pose in the body's centre-of-mass frame
    float volume = 0.0f;            // m³ of the built shape, shares the body's mass
    glm::vec3 shapeCenter{0.0f};    // shape centre in the body object's rigid frame
    Collider::ShapeKey key;
    float friction = 0.0f;
    float bounciness = 0.0f;
    std::vector<ChainEntry> chain;  // static colliders only
};

struct WheelRec {
    PhysicsWorld::Impl* impl = nullptr;
    WheelCollider* comp = nullptr;
    Ref<Component> alive;
    GameObject* gameObject = nullptr;
    std::uint32_t id = 0;
    BodyRec* body = nullptr;
    // Suspension top and wheel axes in the body object's rigid frame, taken when the wheel
    // joined its body (wheels do not move on their car).
    glm::vec3 top{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // State after the last step.
    bool grounded = false;
    float extension = 0.0f;        // m of travel below the top, 0 .. suspensionDistance
    float prevExtension = 0.0f;
    float omega = 0.0f;            // rad/s of spin, positive rolling forward
    float spin = 0.0f;             // rad
    float prevSpin = 0.0f;
    float load = 0.0f;             // N
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    float lastBrake = 0.0f;       // N·s the brake and the sideways grip took last step:
    float lastLateral = 0.0f;     // the solve starts from them (warm start)
    glm::vec3 hitPoint{0.0f};
    glm::vec3 hitNormal{0.0f, 1.0f, 0.0f};
    Ref<Collider> hitCollider;
};

struct BodyRec {
    PhysicsWorld::Impl* impl = nullptr;
    Rigidbody* comp = nullptr;
    Ref<Component> alive;
    GameObject* gameObject = nullptr;
    std::uint32_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    std::vector<ColliderRec*> solids;    // compound child i is solids[i]
    std::vector<ColliderRec*> proxies;   // triggers riding on this body
    std::vector<WheelRec*> wheels;
    btTransform comOffset = btTransform::getIdentity();   // COM frame in the object's rigid frame
    btVector3 inertiaPerKg{0, 0, 0};     // principal moments about the COM (object axes) per kg
    bool shapeDirty = true;
    bool sprungDirty = true;
    long generation = 0;                 // rises whenever the body's frame is rebuilt
    int layer = 0;
    // Settings as last applied to Bullet.
    float mass = 0.0f;
    bool kinematic = false;
    bool freezeRotation = false;
    bool useGravity = true;
    glm::vec3 centerOfMass{0.0f};
    bool automaticCenterOfMass = true;
    // What the world last wrote to the component and the transform, to tell a write by the
    // game (a teleport, a new velocity) from its own.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    const GameObject* writtenParent = nullptr;
    glm::vec3 writtenVelocity{0.0f};
    glm::vec3 writtenAngular{0.0f};
    // Object poses (world) after the last two steps, for interpolation.
    glm::vec3 prevPosition{0.0f};
    glm::vec3 curPosition{0.0f};
    glm::quat prevRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat curRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Velocities at the start of the current step (a contact's relative velocity).
    glm::vec3 preVelocity{0.0f};
    glm::vec3 preAngular{0.0f};
    glm::vec3 preCom{0.0f};
};

struct JointRec {
    PhysicsWorld::Impl* impl = nullptr;
    ConfigurableJoint* comp = nullptr;
    Ref<Component> alive;
    std::uint32_t id = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyRec* own = nullptr;
    BodyRec* other = nullptr;   // null: tied to the world
    std::size_t settingsHash = 0;
    bool broken = false;
    long ownGeneration = -1;
    long otherGeneration = -1;
    const Rigidbody* connectedSeen = nullptr;
};

// A touching pair of colliders as the contact diff keeps it (a < b by id).
struct PairState {
    std::uint64_t key = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
};

// A grounded wheel as its body's wheel solve works on it during one step.
struct WheelContact {
    WheelRec* wheel = nullptr;
    BodyRec* ground = nullptr;   // a dynamic or kinematic body under the wheel
    glm::vec3 point{0.0f};       // where the motor and sideways forces act
    glm::vec3 hold{0.0f};        // where the brake holds the body: above the wheel, level with the COM
    glm::vec3 forward{0.0f};
    glm::vec3 side{0.0f};
    glm::vec3 groundVelocity{0.0f};
    float kForward = 0.0f;
    float kHold = 0.0f;
    float kSide = 0.0f;
    float motor = 0.0f;      // N·s this step
    float brakeCap = 0.0f;   // N·s this step
    float capForward = 0.0f;
    float capSide = 0.0f;
    float capLateral = 0.0f;
    float motorApplied = 0.0f;   // accumulated N·s along forward: the motor's part
    float brakeApplied = 0.0f;   // and the brake's
    float lateral = 0.0f;        // accumulated N·s along side
};

// Filled from the manifolds after a step.
struct PairContact {
    std::uint64_t key = 0;
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> points;   // normals point from b toward a
};

class OverlapFilter;   // defined after PhysicsWorld::Impl, whose pairing rule it asks

template <typename T>
void eraseValue(std::vector<T*>& list, const T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace bayline::physics::detail

namespace bayline::physics {

struct PhysicsWorld::Impl {
    explicit Impl(const WorldSettings& settings);
    ~Impl();

    WorldSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<detail::OverlapFilter> filter;

    std::vector<std::unique_ptr<detail::BodyRec>> bodies;
    std::vector<std::unique_ptr<detail::ColliderRec>> colliders;
    std::vector<std::unique_ptr<detail::WheelRec>> wheels;
    std::vector<std::unique_ptr<detail::JointRec>> joints;
    std::vector<Ref<Component>> pending;   // enabled since the last sync
    std::uint32_t nextId = 1;
    bool rehome = false;                   // a body came or went: colliders and wheels re-home
    std::uint32_t layerMasks[kLayerCount];   // bit j of entry i: layers i and j collide

    double accumulator = 0.0;   // scaled time not yet stepped, as the runtime counts it
    float alpha = 0.0f;
    int stepsThisFrame = 0;
    long stepCount = 0;
    float lastDt = 0.02f;

    std::vector<detail::PairState> pairs;          // touching after the last step, sorted by key
    std::vector<detail::PairContact> scratch;      // reused per step
    std::vector<detail::WheelContact> wheelContacts;   // reused by each body's wheel solve

    // --- membership (world_membership.cpp); enqueue and remove* are called by the components
    void enqueue(Component& c);
    void removeBody(Rigidbody& rb);
    void removeCollider(Collider& c);
    void removeWheel(WheelCollider& w);
    void removeJoint(ConfigurableJoint& j);
    void processPending();
    void syncMembership();
    void rehomeAll();
    detail::BodyRec* nearestBody(const GameObject& from) const;

    // --- the step (physics_world.cpp)
    void syncBeforeStep(float dt);
    void step(float dt);
    static bool finiteMotion(const btRigidBody& body);
    void recoverFromNonFiniteMotion(detail::BodyRec& b);
    void afterStep(float dt);
    void showInterpolated();
    template <typename F>
    void forEachBodyParentsFirst(F&& f);

    // --- colliders (world_colliders.cpp; their Bullet shapes in colliders.cpp)
    void attachCollider(detail::ColliderRec& rec);
    void detachCollider(detail::ColliderRec& rec);
    void buildColliderShape(detail::ColliderRec& rec);
    void placeStatic(detail::ColliderRec& rec);
    void syncColliders();

    // --- bodies (world_bodies.cpp)
    void rebuildBody(detail::BodyRec& rec);
    void removeBodyFromWorld(detail::BodyRec& rec);
    void addBodyToWorld(detail::BodyRec& rec);
    void applyBodySettings(detail::BodyRec& rec);
    void teleport(detail::BodyRec& rec, const glm::vec3& position, const glm::quat& rotation);
    void writePose(detail::BodyRec& rec, const glm::vec3& position, const glm::quat& rotation);
    void syncBodies();

    // --- joints (world_joints.cpp)
    void dropJointsOf(detail::BodyRec& rec);
    void rebuildJoint(detail::JointRec& rec);
    [[nodiscard]] std::size_t jointSettingsHash(const ConfigurableJoint& j) const;
    void syncJoints(float dt);
    void removeBrokenJoints();

    // --- contacts (world_contacts.cpp); shouldPair is the broadphase filter's rule
    [[nodiscard]] bool shouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
    void forgetPairsOf(std::uint32_t colliderId);
    void deliverContacts(float dt);

    // --- wheels (wheel_collider.cpp)
    void attachWheel(detail::WheelRec& rec);
    void computeSprungMasses(detail::BodyRec& rec);
    void updateWheels(detail::BodyRec& rec, float dt);
    void updateAirborneWheel(detail::WheelRec& wheel, float dt);

    // --- queries (world_queries.cpp)
    [[nodiscard]] bool layersCollide(int a, int b) const {
        return a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount || ((layerMasks[a] >> b) & 1u) != 0;
    }
    [[nodiscard]] detail::ColliderRec* colliderOf(const btCollisionObject* object, int childIndex) const;
    [[nodiscard]] detail::BodyRec* bodyOf(const btCollisionObject* object) const;
    std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  int layerMask, QueryTriggers triggers, const detail::BodyRec* exclude);

    // The object's pose as physics sees it now (from the Bullet body).
    [[nodiscard]] btTransform objectFrame(const detail::BodyRec& rec) const {
        return rec.body->getWorldTransform() * rec.comOffset.inverse();
    }
};

namespace detail {

class OverlapFilter final : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return impl_.shouldPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    const PhysicsWorld::Impl& impl_;
};

}  // namespace detail

}  // namespace bayline::physics
