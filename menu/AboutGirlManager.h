#pragma once
// The girl's profile and her photo album. The about button of an episode card opens it: the
// card folds down to its avatar while the other cards shrink away, the card's sensitivity
// table moves into the profile's first zone, the second and third zones slide open and the
// album is built, one card per photo. An unlocked photo shows its picture and opens a
// full-size view when tapped; a locked one shows how it is unlocked: a secret combination of
// three tools (their pictures), a price in coins (with a buy button), or a level to complete.
// Buying spends coins, saves the photo as unlocked and opens it at once. Leaving the profile
// destroys the album and plays the opening backwards.
//
// Only the first card opens the animated profile with its album; for another card the profile
// panel shows without the animation and without an album.
//
// The coin label shows the stored balance from the menu's first frame and changes only by
// purchases; a purchase reads the balance back from the label. A label that does not read as a
// number buys nothing.
//
// Photo card template, child order the album relies on: the card itself carries the image and
// the button; child 1 the status text; child 2 the unlock heading; child 3 the combination
// panel (three children, each with an image as its first child); child 4 the price panel
// (child 0 -> 0 the price label, child 1 the buy button with its label as child 0); child 5
// the level panel (child 0 the level label); the last child stays visible once unlocked.
//
// A sub-controller of the menu controller, on the controller's own object; its frame tasks run
// there. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/MenuSceneRefs.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class Button;
class EpisodeData;
class Image;
class RectTransform;
class SnapScrolling;
class Sprite;
class Text;

class AboutGirlManager : public Component {
public:
    // What the profile calls of other parts. Each is set by the menu controller when it adds
    // this component on its first frame, and goes with this component; unset, nothing is called.
    // The menu controller's cards in the menu's order (EDs).
    std::function<std::vector<EpisodeData*>()> getEpisodeDatas;
    // The menu controller's frame tasks that shrink and grow every card but the given one.
    std::function<void(int)> hideAnotherGirls;
    std::function<void(int)> showAnotherGirls;
    // The menu controller's panel change.
    std::function<void(int)> changePanel;
    // The menu audio's sounds.
    std::function<void()> aboutSound;
    std::function<void()> aboutReverseSound;
    std::function<void()> photoClick1Sound;
    std::function<void()> photoCloseSound;
    std::function<void()> photoBuySound;

    // Called by the menu controller on its first frame with the scene references it shares (the
    // profile uses its part of them): the coin label takes the stored balance and the zones'
    // present offsets become their closed and open places.
    void Setup(const MenuSceneRefs& scene);
    // Opens the profile of card id; nothing before Setup.
    void ShowCharInfo(int id);
    // Closes the full-size view of a photo.
    void HideFullView();

    Task ShowInfoPanel();
    Task HideInfoPanel();
    Task ChangeZoneTextColor(float speed);
    Task ShowFullViewImage();
    Task HideFullViewImage();

    const MenuSceneRefs& Objects() const { return objects; }
    bool IsSetuped() const { return isSetuped; }
    int ActualID() const { return actualID; }

    float transpSpeed = 4;
    float openSpeed = 2500;
    float scaleSpeed = 10;

    Vector2 titleShortSize;
    Vector2 titleFullSize;
    Vector3 ticklishShow{1, 1, 1};
    Vector3 ticklishHide{0, 1, 1};
    Vector2 secondZoneShowSize;
    Vector2 secondZoneHideSize;
    Vector2 thirdZoneHideOffset;

private:
    void CreatePhotos();
    void DeletePhotos();
    void UnlockPhoto(GameObject* tr, Image* img, const std::shared_ptr<Sprite>& photo);
    void ShowFullView(const std::shared_ptr<Sprite>& spr);
    void BuyPhoto(int photoIndex, int cost, const Ref<GameObject>& card);
    void SetupLockedCard(GameObject* card, int photoIndex, int type,
                         const std::vector<std::string>& texts, const int counters[4]);
    SnapScrolling* Carousel() const;
    void InstallLeaveListener();

    MenuSceneRefs objects;
    Ref<GameObject> lockImage;
    Ref<GameObject> titleRect;
    Ref<GameObject> aboutRect;
    Ref<GameObject> ticklishnessText;
    Ref<GameObject> oldParent;
    std::vector<Ref<Image>> imgList;
    std::vector<Ref<Text>> textList;
    Ref<Button> aboutButton;
    Ref<EpisodeData> ED;
    std::vector<std::shared_ptr<Sprite>> photos;
    std::vector<std::string> photosCombs;
    int actualID = 0;
    bool isSetuped = false;
    // The two full-view fades: starting one stops the other, so they never pull against each
    // other.
    TaskHandle fullViewFade;
};

}  // namespace velmora
