/*
 * Finds the one collider that a ray or a point meets first, by walking the current engine's tree
 * and keeping a single best candidate. Each collider that passes the activity and mask checks may
 * yield a distance, which Better weighs against the best so far. A point test takes the same walk
 * with every distance 0, so layer and tree order alone decide.
 */
#include "platform/core/Physics2D.h"

#include <algorithm>
#include <optional>

#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace velmora {
namespace {

// The range check comes first because shifting a 32-bit mask by a negative amount, or by 32 or
// more, is undefined; such a layer matches no mask, not even AllLayers.
bool OnMask(const GameObject& object, unsigned mask) {
    return object.layer >= 0 && object.layer < 32 && ((mask >> object.layer) & 1u) != 0;
}

// Better when nearer; at the same distance, a "UI" collider over one that is not. Ties keep the
// earlier candidate, which is the earlier one in tree order.
bool Better(float distance, const Collider2D& candidate, const RaycastHit2D& best) {
    if (!best) return true;
    if (distance != best.distance) return distance < best.distance;
    return candidate.gameObject()->layer == Layers::UI &&
           best.collider->gameObject()->layer != Layers::UI;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                unsigned layerMask) {
    RaycastHit2D best;
    if (!Engine::HasCurrent()) return best;
    const bool pointTest = direction.SqrMagnitude() == 0;
    // A zero direction has no length to divide by. Otherwise (3, 4) becomes (0.6, 0.8), so a hit
    // at distance 5 lies at origin + (3, 4).
    const Vector2 unit = pointTest ? Vector2{} : direction / direction.Magnitude();
    const float reach = std::max(distance, 0.0f);

    for (const auto& root : Engine::Current().Roots()) {
        root->Walk([&](GameObject& object) {
            if (!object.activeInHierarchy() || !OnMask(object, layerMask)) return;
            for (const auto& component : object.Components()) {
                auto* collider = dynamic_cast<Collider2D*>(component.get());
                if (collider == nullptr || !collider->IsActiveAndEnabled()) continue;
                std::optional<float> found;
                if (pointTest) {
                    if (collider->OverlapPoint(origin)) found = 0.0f;
                } else {
                    found = collider->IntersectRay(origin, unit, reach);
                }
                if (found && Better(*found, *collider, best)) {
                    best.collider = collider;
                    best.distance = *found;
                    best.point = origin + unit * *found;
                }
            }
        });
    }
    return best;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, unsigned layerMask) {
    return Raycast(point, {}, 0, layerMask).collider;
}

}  // namespace velmora
