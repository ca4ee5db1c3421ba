#pragma once
// The menu scene's objects that the menu controller shares with its sub-controllers (the
// profile, the level window, the user guide): one named set. The menu scene's builder fills it
// as part of the controller (UIMenuManager is a MenuSceneRefs), the controller completes it on
// its first frame (fullViewBackObj) and hands it to each sub-controller's Setup, which keeps
// it. Each sub-controller uses its own part of it, named below.
//
// UI rectangles are kept by their objects (Ref<GameObject>): a RectTransform is owned by its
// object and has no lifetime handle of its own.

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace velmora {

class Button;
class Image;
class Sprite;
class Text;

struct MenuSceneRefs {
    // The level window (LevelsWindowManager).
    Ref<GameObject> levelsPanel;
    // The level window's sliding zone; its first child holds the level buttons in level order.
    Ref<GameObject> levelZoneRect;

    // The profile (AboutGirlManager).
    Ref<GameObject> infoPanel;
    Ref<GameObject> firstZoneRect, secondZoneRect, thirdZoneRect;
    Ref<GameObject> girlsInfo;
    Ref<Image> overlapImage, scrollShadowImage;
    Ref<Text> personalityText, photosText;
    // The carousel's content object (it carries the SnapScrolling); the album's cards go here.
    Ref<GameObject> photosHolder;
    Prefab photoPref;
    Ref<Text> coinsCountText;
    // Tool pictures indexed by tool id.
    std::vector<std::shared_ptr<Sprite>> itemSprites;
    Ref<Image> fullViewImage;
    // Its button closes the full view.
    Ref<Image> fullViewBackImage;
    // Found by the controller on its first frame: the object of fullViewBackImage.
    Ref<GameObject> fullViewBackObj;

    // The controller's back button; the profile and the level window install their listener.
    Ref<Button> backButton;
    // The profile hides it while it is open.
    Ref<GameObject> chooseGirlTextBackObj;

    // The user guide (UserGuide): one highlight and one dot per page, in page order; the next
    // button's child 0 is the next label, child 1 the play label.
    std::vector<Ref<GameObject>> highlights, radioCircles;
    Ref<Button> guideNextButton;
};

}  // namespace velmora
