/*
 * Resolves a ray hit to a game object; either reference may come up empty, so callers must be
 * ready for null.
 */
#include "platform/physics/ray.hpp"

#include "platform/physics/colliders.hpp"
#include "platform/physics/rigidbody.hpp"

namespace bayline::physics {

GameObject* RayHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

GameObject* RayHit::transformObject() const {
    if (Rigidbody* rb = rigidbody.get()) return &rb->gameObject();
    return gameObject();
}

}  // namespace bayline::physics
