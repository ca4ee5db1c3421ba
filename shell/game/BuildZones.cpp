/*
 * Builds each zone in two halves: a scene object that carries the collider, the BodyPart and a
 * mark, and a ring image under b.markRings. An entry in b.markRings->rings ties the halves
 * together, and ZoneMarkRings reads it every frame to show, place and size the image from the
 * mark. Marks, ring images and the zones' parent start inactive, so a ring appears only once both
 * the parent and its mark have been activated.
 */
#include "shell/game/BuildZones.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/EpisodeData.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameClicableScaler.h"
#include "platform/core/BoxCollider2D.h"
#include "platform/core/GameObject.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "shell/GameScene.h"
#include "shell/ToolIcons.h"
#include "shell/game/ZoneMarkRings.h"

namespace velmora::game_building {
namespace {

// The zone mark's animation data and the names of the bones it moves.
constexpr const char* zoneMarkData = "animations/zone_mark.json";
// The index here is the zone's id: it also picks the place from the episode's list and becomes
// BodyPart::ID, so reordering the names alone would put them on the wrong zones.
constexpr const char* zoneNames[GameSceneData::zoneCount] = {"Soles", "Thighs", "Belly",
                                                             "Underarms", "Neck"};

using scene_building::IconPainter;

// A ring with a faint inside, white, for the zone marks to tint.
std::shared_ptr<Texture> RingPicture() {
    IconPainter ring;
    const Vector2 centre{IconPainter::side / 2.0f, IconPainter::side / 2.0f};
    ring.Paint([centre](float x, float y) { return IconPainter::Disc(x, y, centre, 56); },
               Color(1, 1, 1, 0.12f));
    // The distance to the circle of radius 54, taken without its sign and less 4, is negative from
    // radius 50 to 58, which leaves a band 8 wide instead of a disc.
    ring.Paint(
        [centre](float x, float y) { return std::fabs(IconPainter::Disc(x, y, centre, 54)) - 4; },
        Color::White());
    ring.Paint([centre](float x,
                        float y) { return std::fabs(IconPainter::Disc(x, y, centre, 40)) - 1.5f; },
               Color(1, 1, 1, 0.6f));
    return ring.Finish("zone_mark");
}

}  // namespace

void BuildZones(const GameSceneData& data, Built& b) {
    b.zones = GameObject::Create(GameScene::zonesName);
    auto* scaler = b.zones->AddComponent<GameClicableScaler>();
    scaler->rectCanvas = RectTransform::Of(b.canvas);
    const std::string signature =
        EpisodeData::selectedData ? EpisodeData::selectedData->GetSignature() : std::string();
    const GameSceneData::ZonePositions& places = data.ZonesOf(signature);
    // Painted on the first call and shared by the rings of this and later builds.
    static const std::shared_ptr<Texture> ringPicture = RingPicture();
    for (int id = 0; id < GameSceneData::zoneCount; ++id) {
        GameObject* zone = GameObject::Create(zoneNames[id], b.zones);
        const Vector2 place = places[static_cast<std::size_t>(id)];
        zone->transform().localPosition = {place.x, place.y, 0};
        zone->layer = Layers::Default;
        zone->AddComponent<BoxCollider2D>(data.zoneSize);
        GameObject* mark = GameObject::Create("Mark", zone);
        mark->transform().localScale = Vector3(data.markScale, data.markScale, 1);
        GameObject::Create("Ring", mark);
        GameObject::Create("Hand", mark);
        mark->AddComponent<SkeletonAnimation>(zoneMarkData);
        mark->SetActive(false);
        GameObject* ringObject = Ui(std::string(zoneNames[id]) + "Mark", b.markRings->gameObject());
        Place(ringObject, {0, 0}, {0, 0});
        Image* ring = Fill(ringObject, data.toolStyle.rimColor);
        ring->sprite = WholePicture(ringPicture);
        ring->raycastTarget = false;
        ringObject->SetActive(false);
        // Half the shorter side, so a 3 by 2 zone gives 1; ZoneMarkRings passes it through the
        // mark's transform, which applies markScale on top.
        b.markRings->rings.push_back(
            {Ref<GameObject>(mark), RefOf(ring), std::min(data.zoneSize.x, data.zoneSize.y) / 2});
        zone->AddComponent<BodyPart>()->ID = id;
    }
    // Hidden through the opening video.
    b.zones->SetActive(false);
}

}  // namespace velmora::game_building
