// Wheel colliders: ray-cast suspension and tyre forces on the car's rigid body.
//
// Why not btRaycastVehicle itself: it applies its tyre impulses in updateAction, after
// Bullet has integrated the step, so gravity of every step moves a braked car before the
// brake can answer (about 2 cm/s of creep on a 10 % slope); and a non-zero engine force on
// a wheel switches that wheel's brake off, while the handbrake rule of the drive model
// needs both at once. So the same approach runs here before the Bullet step: one Bullet
// ray test per wheel, a spring-damper along the suspension, and tyre impulses solved for
// all wheels of a body against the velocity the step is about to produce (gravity
// included), in the raycast vehicle's units:
//   engine force  F = T / r newtons at the contact patch, i.e. T / r * dt N·s per step;
//   brake         an impulse cap per step of B / r * dt N·s (not a torque, and with dt);
// both on the same wheel, inside the friction ellipse of the wheel's load.
#include "platform/physics/wheel_collider.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/runtime.hpp"
#include "platform/physics/world_impl.hpp"

namespace bayline::physics {

using namespace detail;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRadPerSecToRpm = 60.0f / kTwoPi;
constexpr float kSlipSpeedFloor = 0.2f;   // m/s: below this rolling speed, slip is measured against it
constexpr int kMaxIterations = 16;

glm::mat3 toGlm(const btMatrix3x3& m) {
    glm::mat3 out(1.0f);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[col][row] = m[row][col];
    return out;
}

// The body's velocities as the wheel solve changes them, with Bullet's impulse rules
// (linear and angular factors included).
struct BodyState {
    glm::vec3 v{0.0f};
    glm::vec3 w{0.0f};
    glm::vec3 com{0.0f};
    float invMass = 0.0f;
    glm::mat3 invInertia{0.0f};
    glm::vec3 linearFactor{1.0f};
    glm::vec3 angularFactor{1.0f};

    [[nodiscard]] glm::vec3 at(const glm::vec3& p) const { return v + glm::cross(w, p - com); }
    void apply(const glm::vec3& impulse, const glm::vec3& p) {
        const glm::vec3 j = impulse * linearFactor;
        v += j * invMass;
        w += (invInertia * glm::cross(p - com, j)) * angularFactor;
    }
    // Impulse along d at p per unit of velocity change along d there.
    [[nodiscard]] float effectiveMass(const glm::vec3& p, const glm::vec3& d) const {
        const glm::vec3 j = d * linearFactor;
        const glm::vec3 dw = (invInertia * glm::cross(p - com, j)) * angularFactor;
        const float inv = glm::dot(j * invMass + glm::cross(dw, p - com), d);
        return inv > 1e-12f ? 1.0f / inv : 0.0f;
    }
};

glm::vec3 groundVelocityAt(const BodyRec* ground, const glm::vec3& p) {
    if (!ground || !ground->body) return glm::vec3(0.0f);
    const btVector3 v = ground->body->getVelocityInLocalPoint(toBt(p) - ground->body->getCenterOfMassPosition());
    return fromBt(v);
}

}  // namespace

// ---------------------------------------------------------------- component side

void WheelCollider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(runtime())) w->impl_->enqueue(*this);
}

void WheelCollider::onDisable() {
    if (rec_) rec_->impl->removeWheel(*this);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (rec_ && rec_->body) return rec_->body->comp;
    return gameObject().getComponentInParent<Rigidbody>();
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    const glm::quat objectRotation = t.rotation();
    const glm::vec3 top = t.transformPoint(center);
    const glm::vec3 up = objectRotation * glm::vec3(0, 1, 0);
    float extension = suspensionDistance;
    float spin = 0.0f;
    if (rec_) {
        // The body shows a pose between its last two steps; the suspension and spin follow.
        const bool blend = rec_->body && rec_->body->comp->interpolation == RigidbodyInterpolation::Interpolate;
        const float a = blend ? rec_->impl->alpha : 1.0f;
        extension = rec_->prevExtension + (rec_->extension - rec_->prevExtension) * a;
        spin = rec_->prevSpin + (rec_->spin - rec_->prevSpin) * a;
    }
    position = top - up * extension;
    rotation = objectRotation * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(spin, glm::vec3(1, 0, 0));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!rec_ || !rec_->grounded) return false;
    hit.point = rec_->hitPoint;
    hit.normal = rec_->hitNormal;
    hit.force = rec_->load;
    hit.forwardSlip = rec_->forwardSlip;
    hit.sidewaysSlip = rec_->sidewaysSlip;
    hit.collider = rec_->hitCollider;
    return true;
}

// ---------------------------------------------------------------- world side

void PhysicsWorld::Impl::attachWheel(WheelRec& rec) {
    rec.body = nearestBody(*rec.gameObject);
    if (!rec.body) return;
    BodyRec& b = *rec.body;
    b.wheels.push_back(&rec);
    b.sprungDirty = true;
    const btTransform frame = toBt(b.gameObject->transform().position(), b.gameObject->transform().rotation()).inverse() *
                              toBt(rec.gameObject->transform().transformPoint(rec.comp->center),
                                   rec.gameObject->transform().rotation());
    rec.top = fromBt(frame.getOrigin());
    rec.rotation = fromBt(frame.getRotation());
    // A car must never fall asleep under its own wheels.
    if (b.body && !b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::computeSprungMasses(BodyRec& b) {
    b.sprungDirty = false;
    const std::size_t n = b.wheels.size();
    if (n == 0) return;
    const float mass = std::max(b.comp->mass, 0.0f);
    // Least-norm masses m with sum m = M and the wheels' moments balancing about the centre
    // of mass in the body's ground plane (x, z): m = A^T (A A^T)^-1 b.
    std::vector<glm::vec2> p(n);
    const btTransform comInv = b.comOffset.inverse();
    for (std::size_t i = 0; i < n; ++i) {
        const btVector3 local = comInv * toBt(b.wheels[i]->top);
        p[i] = {local.x(), local.z()};
    }
    std::vector<float> m(n, mass / static_cast<float>(n));
    glm::dmat3 g(0.0);
    for (const glm::vec2& q : p) {
        const glm::dvec3 a(1.0, q.x, q.y);
        g += glm::outerProduct(a, a);
    }
    if (std::abs(glm::determinant(g)) > 1e-9) {
        const glm::dvec3 y = glm::inverse(g) * glm::dvec3(mass, 0.0, 0.0);
        for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<float>(y.x + y.y * p[i].x + y.z * p[i].y);
    } else {
        // Wheels on one line (a trailer axle): balance along that line only.
        glm::vec2 mean(0.0f);
        for (const glm::vec2& q : p) mean += q;
        mean /= static_cast<float>(n);
        glm::vec2 axis(1.0f, 0.0f);
        float spread = 0.0f;
        for (const glm::vec2& q : p) spread = std::max(spread, glm::length(q - mean));
        if (spread > 1e-4f) {
            for (const glm::vec2& q : p)
                if (glm::length(q - mean) > 0.5f * spread) axis = glm::normalize(q - mean);
            double s1 = 0, s2 = 0;
            for (const glm::vec2& q : p) {
                const double x = glm::dot(q, axis);
                s1 += x;
                s2 += x * x;
            }
            const double det = static_cast<double>(n) * s2 - s1 * s1;
            if (std::abs(det) > 1e-9) {
                const double y0 = mass * s2 / det;
                const double y1 = -mass * s1 / det;
                for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<float>(y0 + y1 * glm::dot(p[i], axis));
            }
        }
    }
    float sum = 0.0f;
    for (float& x : m) sum += (x = std::max(x, 0.0f));
    for (std::size_t i = 0; i < n; ++i) b.wheels[i]->comp->sprungMass = sum > 0.0f ? m[i] * mass / sum : mass / static_cast<float>(n);
}

void PhysicsWorld::Impl::updateAirborneWheel(WheelRec& wheel, float dt) {
    WheelCollider& wc = *wheel.comp;
    const float r = std::max(wc.radius, 1e-3f);
    const float inertia = std::max(0.5f * wc.mass * r * r, 1e-4f);
    float omega = wheel.omega + (wc.motorTorque - wc.wheelDampingRate * wheel.omega) / inertia * dt;
    const float brake = std::max(wc.brakeTorque, 0.0f) / inertia * dt;
    omega = omega > 0.0f ? std::max(0.0f, omega - brake) : std::min(0.0f, omega + brake);
    wheel.omega = omega;
}

void PhysicsWorld::Impl::updateWheels(BodyRec& b, float dt) {
    btRigidBody& body = *b.body;
    const btTransform objFrame = objectFrame(b);
    const glm::vec3 objPos = fromBt(objFrame.getOrigin());
    const glm::quat objRot = glm::normalize(fromBt(objFrame.getRotation()));
    const bool dynamic = !b.kinematic;
    const glm::vec3 gravity = b.useGravity && dynamic ? settings.gravity : glm::vec3(0.0f);

    BodyState s;
    s.com = fromBt(body.getCenterOfMassPosition());
    // The velocity the step would end with if nothing else acted: the solve aims there.
    s.v = fromBt(body.getLinearVelocity()) + gravity * dt;
    s.w = fromBt(body.getAngularVelocity());
    s.invMass = body.getInvMass();
    s.invInertia = toGlm(body.getInvInertiaTensorWorld());
    s.linearFactor = fromBt(body.getLinearFactor());
    s.angularFactor = fromBt(body.getAngularFactor());

    const BodyState start = s;   // every wheel's spring sees the body as the step finds it
    std::vector<WheelContact>& contacts = wheelContacts;
    contacts.clear();
    for (WheelRec* wr : b.wheels) {
        WheelRec& wheel = *wr;
        WheelCollider& wc = *wheel.comp;
        wheel.prevExtension = wheel.extension;
        wheel.prevSpin = wheel.spin;
        if (std::abs(wheel.spin) > 1000.0f * kTwoPi) {
            const float turns = std::floor(wheel.spin / kTwoPi) * kTwoPi;
            wheel.spin -= turns;
            wheel.prevSpin -= turns;
        }
        const float r = std::max(wc.radius, 1e-3f);
        const float travel = std::max(wc.suspensionDistance, 0.0f);
        const glm::quat wheelRot = objRot * wheel.rotation;
        const glm::vec3 top = objPos + objRot * wheel.top;
        const glm::vec3 up = wheelRot * glm::vec3(0, 1, 0);
        const glm::quat steer = glm::angleAxis(glm::radians(wc.steerAngle), glm::vec3(0, 1, 0));
        const glm::vec3 heading = wheelRot * steer * glm::vec3(0, 0, 1);
        const int layer = wheel.gameObject->layer;
        const int mask = layer >= 0 && layer < kLayerCount ? static_cast<int>(layerMasks[layer]) : kAllLayers;
        const std::optional<RayHit> hit = raycast(top, -up, travel + r, mask, QueryTriggers::Ignore, &b);
        if (!hit) {
            wheel.grounded = false;
            wheel.extension = travel;
            wheel.load = 0.0f;
            wheel.forwardSlip = wheel.sidewaysSlip = 0.0f;
            wheel.hitCollider.reset();
            wheel.lastBrake = wheel.lastLateral = 0.0f;
            updateAirborneWheel(wheel, dt);
            continue;
        }
        const float extension = std::clamp(hit->distance - r, 0.0f, travel);
        wheel.grounded = true;
        wheel.extension = extension;
        wheel.hitPoint = hit->point;
        wheel.hitNormal = hit->normal;
        wheel.hitCollider = hit->collider;
        BodyRec* ground = nullptr;
        if (Rigidbody* g = hit->rigidbody.get()) ground = g->rec_;
        const glm::vec3 n = hit->normal;
        glm::vec3 forward = heading - n * glm::dot(heading, n);
        if (glm::length(forward) < 1e-4f) forward = glm::cross(wheelRot * glm::vec3(1, 0, 0), n);
        forward = glm::normalize(forward);
        const glm::vec3 side = glm::normalize(glm::cross(n, forward));
        const glm::vec3 base = top - up * (extension + r);
        const glm::vec3 point = base + up * wc.forceAppPointDistance;

        if (!dynamic) {
            // A kinematic car only reports: its wheels roll with it.
            const float rolling = glm::dot(fromBt(body.getLinearVelocity()) - groundVelocityAt(ground, point), forward);
            wheel.omega = rolling / r;
            wheel.load = 0.0f;
            continue;
        }

        // Suspension: the wheel's share of the weight, a spring about the target position of
        // the travel and a damper on the compression speed.
        const glm::vec3 groundVelocity = groundVelocityAt(ground, point);
        // Measured on the velocity the body has now: this step's gravity is what the weight
        // term answers, the damper must not answer it again.
        const float compression = glm::dot(start.at(top) - gravity * dt - groundVelocity, -up);
        const float x = travel > 0.0f ? extension / travel : 0.0f;
        const float kUp = s.effectiveMass(top, up);
        // An explicit damper stronger than the mass it moves per step would overshoot.
        const float damper = std::min(std::max(wc.suspensionSpring.damper, 0.0f), dt > 0.0f ? kUp / dt : 0.0f);
        const float weight = wc.sprungMass * std::max(0.0f, glm::dot(-settings.gravity, up)) * (b.useGravity ? 1.0f : 0.0f);
        const float load = std::max(
            0.0f, weight + wc.suspensionSpring.spring * (wc.suspensionSpring.targetPosition - x) * travel + damper * compression);
        wheel.load = load;
        // The ground takes it along its normal, as a real tyre does: a body that pitches on
        // its springs is not pushed along the road by them.
        const glm::vec3 suspension = n * (load * dt);
        s.apply(suspension, point);
        if (ground && ground->body && !ground->kinematic)
            ground->body->applyImpulse(toBt(-suspension), toBt(point) - ground->body->getCenterOfMassPosition());

        WheelContact c;
        c.wheel = &wheel;
        c.ground = ground && !ground->kinematic ? ground : nullptr;
        c.point = point;
        c.hold = top + up * glm::dot(s.com - top, up);
        c.forward = forward;
        c.side = side;
        c.groundVelocity = groundVelocity;
        c.kForward = s.effectiveMass(point, forward);
        c.kHold = s.effectiveMass(c.hold, forward);
        c.kSide = s.effectiveMass(point, side);
        c.motor = wc.motorTorque / r * dt;
        c.brakeCap = std::max(wc.brakeTorque, 0.0f) / r * dt;
        c.capForward = std::max(0.0f, wc.forwardFriction.extremumValue * wc.forwardFriction.stiffness) * load * dt;
        c.capSide = std::max(0.0f, wc.sidewaysFriction.extremumValue * wc.sidewaysFriction.stiffness) * load * dt;
        contacts.push_back(c);
    }

    if (dynamic && !contacts.empty()) {
        // Sideways grip grows with the slip (lateral over rolling speed) up to the extremum, so
        // a rolling car turns with a slip angle and a standing one holds.
        for (WheelContact& c : contacts) {
            const glm::vec3 vc = s.at(c.point) - c.groundVelocity;
            const float vf = glm::dot(vc, c.forward);
            const float vs = glm::dot(vc, c.side);
            const float slip = std::abs(vs) / std::max(std::abs(vf), kSlipSpeedFloor);
            const float extremum = std::max(c.wheel->comp->sidewaysFriction.extremumSlip, 1e-3f);
            c.capLateral = c.capSide * std::min(1.0f, slip / extremum);
        }
        // Warm start: a car held on a slope or taking a steady turn needs about the same
        // impulses as the step before, so the solve begins there (within today's limits).
        for (WheelContact& c : contacts) {
            c.motorApplied = c.motor;
            c.brakeApplied = std::clamp(c.wheel->lastBrake, -c.brakeCap, c.brakeCap);
            c.lateral = std::clamp(c.wheel->lastLateral, -c.capLateral, c.capLateral);
            if (c.capForward > 0.0f && c.capSide > 0.0f) {
                const float l = c.motorApplied + c.brakeApplied;
                const float e = (l / c.capForward) * (l / c.capForward) + (c.lateral / c.capSide) * (c.lateral / c.capSide);
                if (e > 1.0f) {
                    const float scale = 1.0f / std::sqrt(e);
                    c.motorApplied *= scale;
                    c.brakeApplied *= scale;
                    c.lateral *= scale;
                }
            } else {
                c.motorApplied = c.brakeApplied = c.lateral = 0.0f;
            }
            s.apply(c.forward * c.motorApplied + c.side * c.lateral, c.point);
            s.apply(c.forward * c.brakeApplied, c.hold);
        }
        // Converged when no row changes by more than 1e-5 m/s of the body's speed.
        const float tolerance = 1e-5f * std::max(b.comp->mass, 1.0f);
        for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
            float largest = 0.0f;
            for (WheelContact& c : contacts) {
                const glm::vec3 vc = s.at(c.point) - c.groundVelocity;
                const float vs = glm::dot(vc, c.side);
                // Longitudinal: the motor's impulse, and the brake holds the body still as far
                // as its cap allows (both at once on one wheel). The brake's reaction reaches
                // the body level with its centre of mass, as full anti-dive geometry would pass
                // it on: braking does not pitch the body, so a car braked to a standstill does
                // not rock back on its springs (a speed that dips below zero, a creep).
                const float vHold = glm::dot(s.at(c.hold) - c.groundVelocity, c.forward);
                float motor = c.motor;
                float brake = std::clamp(c.brakeApplied - c.kHold * vHold, -c.brakeCap, c.brakeCap);
                float lateral = std::clamp(c.lateral - c.kSide * vs, -c.capLateral, c.capLateral);
                if (c.capForward > 0.0f && c.capSide > 0.0f) {
                    const float longitudinal = motor + brake;
                    const float e = (longitudinal / c.capForward) * (longitudinal / c.capForward) +
                                    (lateral / c.capSide) * (lateral / c.capSide);
                    if (e > 1.0f) {
                        // Past the friction ellipse: the tyre passes on what its grip allows.
                        const float scale = 1.0f / std::sqrt(e);
                        motor *= scale;
                        brake *= scale;
                        lateral *= scale;
                    }
                } else {
                    motor = brake = lateral = 0.0f;
                }
                const float dm = motor - c.motorApplied;
                const float db = brake - c.brakeApplied;
                const float ds = lateral - c.lateral;
                c.motorApplied = motor;
                c.brakeApplied = brake;
                c.lateral = lateral;
                s.apply(c.forward * dm + c.side * ds, c.point);
                s.apply(c.forward * db, c.hold);
                largest = std::max({largest, std::abs(dm), std::abs(db), std::abs(ds)});
            }
            if (largest < tolerance) break;
        }
        for (WheelContact& c : contacts) {
            if (c.ground && c.ground->body) {
                const glm::vec3 tyre = c.forward * (c.motorApplied + c.brakeApplied) + c.side * c.lateral;
                c.ground->body->applyImpulse(toBt(-tyre), toBt(c.point) - c.ground->body->getCenterOfMassPosition());
                c.ground->body->activate(true);
            }
            const glm::vec3 vc = s.at(c.point) - c.groundVelocity;
            WheelRec& wheel = *c.wheel;
            wheel.lastBrake = c.brakeApplied;
            wheel.lastLateral = c.lateral;
            wheel.forwardSlip = glm::dot(vc, c.forward);
            wheel.sidewaysSlip = glm::dot(vc, c.side);
            // Wheels roll with the ground: no wheel spin.
            wheel.omega = wheel.forwardSlip / std::max(wheel.comp->radius, 1e-3f);
        }
    }
    if (dynamic) {
        body.setLinearVelocity(toBt(s.v - gravity * dt));   // Bullet adds this step's gravity itself
        body.setAngularVelocity(toBt(s.w));
    }
    for (WheelRec* wr : b.wheels) {
        wr->spin += wr->omega * dt;
        WheelCollider& wc = *wr->comp;
        wc.rpm = wr->omega * kRadPerSecToRpm;
        wc.isGrounded = wr->grounded;
    }
}

}  // namespace bayline::physics
