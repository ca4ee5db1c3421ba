/*
 * Makes canvas images follow marks that live in the scene: each frame a mark's centre and a point
 * on its rim are projected through the camera into this object's rectangle, and the two results
 * give the ring's place and size.
 */
#include "shell/game/ZoneMarkRings.h"

#include <cmath>

#include "gameplay/BodyPart.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace velmora::game_building {

void ZoneMarkRings::OnFrame() {
    const Camera* camera = view.get();
    const RectTransform* layer = RectTransform::Of(gameObject());
    if (camera == nullptr || layer == nullptr) return;
    const float phase = static_cast<float>(std::fmod(Time::TimeSinceStart(), period) / period);
    // The factor runs between 0.94 and 1.06, reaching its peak 0.3 seconds into each 1.2 second
    // period.
    const float grow = 1 + pulse * std::sin(phase * 2 * 3.14159265f);
    const BodyPart* open = BodyPart::currBodyPart.get();
    for (Ring& ring : rings) {
        GameObject* mark = ring.mark.get();
        Image* image = ring.image.get();
        if (image == nullptr) continue;
        const bool shown = mark != nullptr && mark->activeInHierarchy();
        // The mark's state in the hierarchy counts, so hiding the zones' parent also hides the
        // rings, though they sit in another tree.
        if (image->gameObject()->activeSelf() != shown) image->gameObject()->SetActive(shown);
        if (!shown) continue;
        const Vector3 centre = mark->transform().position();
        const Vector3 edge = mark->transform().TransformPoint({ring.radius, 0, 0});
        Vector2 at, rim;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *layer, camera->WorldToScreenPoint(centre).XY(), camera, at) ||
            !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *layer, camera->WorldToScreenPoint(edge).XY(), camera, rim)) {
            continue;
        }
        // The projected distance is a radius: 50 gives a ring 100 wide at rest and 106 at the
        // peak.
        const float size = 2 * (rim - at).Magnitude() * grow;
        RectTransform* rect = RectTransform::Of(image->gameObject());
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({size, size});
        const bool opened = open != nullptr && open->gameObject() == mark->parent();
        image->color = opened ? openColor : markColor;
    }
}

}  // namespace velmora::game_building
