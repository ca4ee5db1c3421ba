#pragma once
// The user guide shown between the choice of a level and the start of the game: four pages,
// one visible at a time. A row of page dots marks the current page and jumps to any page; the
// next button steps forward and on the last page becomes the play button that starts the game.
//
// A page change fades the old page out and the new one in side by side (0.1 s each) while the
// old page's highlight and dot shrink to zero width and the new page's grow to full width.
// Guide images and texts are always white; only their alpha changes. While a change runs
// (isShowing or isHiding) further page requests are ignored.
//
// A sub-controller of the menu controller, on the controller's own object. Main thread only.
#include <functional>
#include <vector>

#include "menu/MenuSceneRefs.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class Button;
class GameObject;
class Image;
class Text;

class UserGuide : public Component {
public:
    // The menu controller's fade to black that starts the game, called by the play button of
    // the last page. Set by the menu controller when it adds this component on its first
    // frame; goes with this component; unset, the play button does nothing.
    std::function<void()> lightsOffAndPlay;

    // Called by the menu controller on its first frame with the scene references it shares (the
    // guide uses highlights, radioCircles and guideNextButton) and the pages' images, one list
    // per page in page order. Each image's text label is the first one on its object or below it.
    void Setup(const MenuSceneRefs& scene, const std::vector<std::vector<Image*>>& windows);
    // Shows page id (0-based). Ignored for the page shown already, while a page fades, and for
    // an index without a page.
    void ShowWindow(int id);
    // Starts the fade-out of page id.
    void ResetAnim(int id);

    Task ShowWindowAnim(int id);
    Task HideWindowAnim(int id);
    Task ScaleAnimPart(int id, Vector3 target);

    int CurrentPage() const { return currID; }
    bool IsChanging() const { return isShowing || isHiding; }

private:
    // Fades page id towards alpha target, isFlag marking the fade as running.
    Task FadePage(int id, float target, bool& isFlag);
    int PageCount() const { return static_cast<int>(objects.radioCircles.size()); }
    bool HasPage(int id) const;

    MenuSceneRefs objects;
    std::vector<std::vector<Ref<Image>>> learnWindows;
    std::vector<std::vector<Ref<Text>>> learnTexts;
    int currID = -1;
    bool isShowing = false;
    bool isHiding = false;
};

}  // namespace velmora
