#pragma once
// One body zone of the girl's picture. Its collider lies on the layer "Default"; its child 0
// carries the zone mark, a skeletal animation whose object is shown while the selected tool can
// be used on the zone. A tap (routed by InputManager) opens the zone with the mark's "Show"
// animation and closes it with "Hide"; taps are ignored from the start of either animation
// until its frame event.

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Camera;
class SkeletonAnimation;

class BodyPart : public Component {
public:
    // Zone id -> zone, filled as each zone has its first frame.
    static inline ProcessWide<std::map<int, Ref<BodyPart>>> bodyPartsRefs;
    // The open zone, or none.
    static inline ProcessWide<Ref<BodyPart>> currBodyPart;
    // Tool id -> zone ids (one-character texts) where the tool has a combination.
    static inline ProcessWide<std::map<int, std::vector<std::string>>> bodyParts;

    // Rebuilds bodyParts from the combination list.
    static void LoadParts(const std::vector<std::string>& combinations);
    // Hides every mark; with state true then shows the marks of the zones that offer itemID.
    static void ActiveMarks(bool state, int itemID);
    // Closes the open zone, if any; then no zone is open.
    static void ResetMark();
    // Closes the open zone's mark but keeps it as currBodyPart.
    static void HidePower();
    // The viewport point of the open zone's mark as seen by cam.
    static Vector2 GetCurrPosition(Camera* cam);
    static void StaticClear();

    // A tap on the zone.
    void OnClick();

    int _ID() const { return ID; }

    // The zone id (scene data).
    int ID = 0;
    SkeletonAnimation* pointArm = nullptr;
    // True while the zone mark is shown; only then does a tap act.
    bool isEnabled = false;
    // True from the start of a "Show" or "Hide" until the animation's next frame event.
    bool isAnimating = false;

protected:
    void OnFirstFrame() override;

private:
    void ActiveMark(bool state);
    void StartShowPowerBar();
    void StartHidePowerBar();
    void PlayMark(const char* animation);
};

}  // namespace velmora
